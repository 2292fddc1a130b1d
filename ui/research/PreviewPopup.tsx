import { memo } from "react";
import { topDialogBackdropClasses } from "../common/layers";
import { fieldText, type CaseRecord } from "./caseRecord";
import type { CaseSource } from "./caseSource";
import { normaliseCategories } from "./categories";
import { CitationChips } from "./CitationChips";
import { normaliseCitations } from "./citations";
import { errorBoxClasses } from "./errorBox";
import { FullTextToggle } from "./FullTextToggle";
import { humaniseKey } from "./humaniseKey";
import { metadataLine } from "./metadataLine";
import type { PopupView, PreviewTarget } from "./useResearch";

const headingClasses = "mb-1 text-[11px] font-semibold text-[#1a1a1a]";

function popupTitle(source: CaseSource, record: CaseRecord | null): string {
  if (source === "rechtspraak")
    return fieldText(record, "title") || fieldText(record, "ecli") || "Rechtspraak case";
  return fieldText(record, "celex") || "EUR-Lex case";
}

interface RecordViewProps {
  record: CaseRecord;
  fullTextOpen: boolean;
  toggleFullText(): void;
  previewCase(target: PreviewTarget): void;
}

function RecordView({ record, fullTextOpen, toggleFullText, previewCase }: RecordViewProps) {
  const operativePart = fieldText(record, "operative_part");
  const categories = normaliseCategories(record.classifications);
  const citations = normaliseCitations(record);
  return (
    <div className="space-y-3">
      <div className="rounded-lg border border-[var(--tv-border)] bg-[var(--tv-surface)] px-3 py-2 text-[11px] text-[#444]">
        {metadataLine(record) || "No date/ECLI metadata"}
      </div>
      {operativePart && (
        <div>
          <div className={headingClasses}>Operative part</div>
          <p className="rounded-lg border border-[var(--tv-border)] bg-white px-3 py-2 text-[12px] leading-relaxed text-[#333] whitespace-pre-wrap">
            {operativePart}
          </p>
        </div>
      )}
      {categories.length > 0 && (
        <div>
          <div className={headingClasses}>Categories</div>
          <div className="space-y-1">
            {categories.map((entry, index) => (
              <div
                key={index}
                className="rounded-md border border-[var(--tv-border)] bg-white px-3 py-2 text-[12px] text-[#333]"
              >
                <span className="font-semibold">{humaniseKey(entry.category)}:</span>{" "}
                {entry.value || "—"}
              </div>
            ))}
          </div>
        </div>
      )}
      <div>
        <div className={headingClasses}>Citations from this case</div>
        <CitationChips
          citations={citations}
          longest={24}
          chipClassName="rounded-md border border-[var(--tv-border)] px-2 py-1 font-mono text-[10px] text-[#555] hover:border-[#4a7af5] hover:bg-[rgba(74,122,245,0.1)] hover:text-[#4a7af5]"
          emptyClassName="text-[11px] text-[#777]"
          onChip={(citation) =>
            previewCase({ id: citation.label, token: citation.celex || citation.label })
          }
        />
      </div>
      <FullTextToggle
        open={fullTextOpen}
        onToggle={toggleFullText}
        text={
          fieldText(record, "judgment_text") ||
          fieldText(record, "summary") ||
          fieldText(record, "decision")
        }
        textClassName="mt-2 rounded-lg border border-[var(--tv-border)] bg-white px-3 py-2 text-[12px] leading-relaxed text-[#333] whitespace-pre-wrap"
      />
    </div>
  );
}

/** A cited document over the whole window; only "Close" closes it. */
export const PreviewPopup = memo(function PreviewPopup({ popup }: { popup: PopupView }) {
  if (!popup.popupOpen) return null;
  const { popupLoading, popupError, popupRecord } = popup;
  return (
    <div className={topDialogBackdropClasses}>
      <div className="tessivar-graph-popup flex max-h-[88vh] w-full max-w-3xl flex-col overflow-hidden rounded-2xl border border-[var(--tv-border)] bg-white shadow-2xl">
        <div className="flex items-start justify-between border-b border-[var(--tv-border)] px-4 py-3">
          <div>
            <div className="text-[11px] font-semibold uppercase tracking-[0.08em] text-[#666]">
              Case preview from graph
            </div>
            <div className="mt-1 text-sm font-semibold text-[#1a1a1a]">
              {popupTitle(popup.popupSource, popupRecord)}
            </div>
          </div>
          <button
            type="button"
            onClick={popup.closePreview}
            className="rounded-md border border-[var(--tv-border)] px-2 py-1 text-[11px] font-medium text-[#555] hover:bg-[#f2f2f2]"
          >
            Close
          </button>
        </div>
        <div className="scroll-area min-h-0 flex-1 overflow-y-auto px-4 py-3">
          {popupLoading ? (
            <p className="text-[12px] text-[#666]">Loading case details…</p>
          ) : popupError ? (
            <p className={errorBoxClasses}>{popupError}</p>
          ) : popupRecord ? (
            <RecordView
              record={popupRecord}
              fullTextOpen={popup.popupFullTextOpen}
              toggleFullText={popup.togglePopupFullText}
              previewCase={popup.previewCase}
            />
          ) : null}
        </div>
      </div>
    </div>
  );
});
