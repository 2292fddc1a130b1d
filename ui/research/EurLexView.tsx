import { ExternalLink } from "lucide-react";
import { fieldPlainText, fieldText, type CaseRecord } from "./caseRecord";
import { CitationChips } from "./CitationChips";
import { normaliseCitations } from "./citations";
import { ExtraFields } from "./ExtraFields";
import { FullTextToggle } from "./FullTextToggle";
import { metadataLine } from "./metadataLine";
import { eurLexPageUrl } from "./services";

interface EurLexViewProps {
  caseRecord: CaseRecord;
  fullTextOpen: boolean;
  toggleFullText(): void;
  lookupCase(reference: string): void;
  openExternal(url: string): void;
}

export function EurLexView({
  caseRecord,
  fullTextOpen,
  toggleFullText,
  lookupCase,
  openExternal,
}: EurLexViewProps) {
  const celex = fieldPlainText(caseRecord, "celex");
  const url = fieldPlainText(caseRecord, "url");
  const citations = normaliseCitations(caseRecord);
  return (
    <>
      <h2 className="font-mono text-base font-semibold leading-snug">
        {fieldText(caseRecord, "celex")}
      </h2>
      <div className="flex flex-wrap gap-1.5">
        <span className="rounded-full bg-[rgba(45,138,45,0.1)] px-2.5 py-0.5 text-[10px] font-semibold text-[#1e6b1e]">
          EUR-Lex
        </span>
        {(url || celex) && (
          <button
            type="button"
            onClick={() => openExternal(url || eurLexPageUrl(celex))}
            className="inline-flex items-center gap-1 rounded-full border border-[var(--tv-border)] bg-white px-2.5 py-0.5 text-[10px] font-semibold text-[#6b6b6b] hover:bg-[#eaeae8]"
          >
            Open source <ExternalLink className="h-3 w-3" />
          </button>
        )}
      </div>
      <p className="text-[11px] text-[#9a9a9a]">{metadataLine(caseRecord)}</p>
      <div>
        <span className="mb-2 inline-block rounded px-2 py-0.5 text-[10px] font-semibold text-[#8b6508] bg-[rgba(184,134,11,0.1)]">
          Operative part
        </span>
        <p className="text-[12px] leading-relaxed text-[#6b6b6b] whitespace-pre-wrap">
          {fieldText(caseRecord, "operative_part") || "—"}
        </p>
      </div>
      <div className="border-t border-[var(--tv-border)] pt-3">
        <div className="mb-2 text-[11px] font-semibold">Citations from this case</div>
        <CitationChips
          citations={citations}
          longest={22}
          chipClassName="rounded-md border border-[var(--tv-border)] px-2 py-1 font-mono text-[10px] text-[#6b6b6b] hover:border-[#4a7af5] hover:bg-[rgba(74,122,245,0.1)] hover:text-[#4a7af5]"
          emptyClassName="text-[11px] text-[#9a9a9a]"
          onChip={(citation) =>
            citation.url ? openExternal(citation.url) : lookupCase(citation.label)
          }
        />
      </div>
      <FullTextToggle
        open={fullTextOpen}
        onToggle={toggleFullText}
        text={fieldText(caseRecord, "judgment_text")}
        textClassName="mt-2 text-[12px] leading-relaxed text-[#6b6b6b] whitespace-pre-wrap"
      />
      <ExtraFields caseRecord={caseRecord} />
    </>
  );
}
