import { memo } from "react";
import type { CaseRecord } from "./caseRecord";
import type { CaseSource } from "./caseSource";
import { EurLexView } from "./EurLexView";
import { errorBoxClasses } from "./errorBox";
import { RechtspraakView } from "./RechtspraakView";

interface CaseDetailsProps {
  caseRecord: CaseRecord | null;
  caseSource: CaseSource;
  caseLoading: boolean;
  caseError: string;
  fullTextOpen: boolean;
  toggleFullText(): void;
  lookupCase(reference: string): void;
  openExternal(url: string): void;
}

function DetailsBody(props: CaseDetailsProps) {
  const { caseRecord, caseSource, caseLoading, caseError } = props;
  if (caseLoading) return <p className="text-[12px] text-[#6b6b6b]">Loading…</p>;
  if (!caseRecord)
    return (
      <>
        <p className="text-[12px] text-[#2f2f2f]">
          Search above or click a case chip in your note to open details.
        </p>
        {caseError && <p className={errorBoxClasses}>{caseError}</p>}
      </>
    );
  if (caseSource === "rechtspraak") return <RechtspraakView caseRecord={caseRecord} />;
  return <EurLexView {...props} caseRecord={caseRecord} />;
}

/** "Case details": loading, the start text (with a failed lookup's message), or one case. */
export const CaseDetails = memo(function CaseDetails(props: CaseDetailsProps) {
  return (
    <div className="space-y-3">
      <div className="text-[11px] font-semibold text-[#1a1a1a]">Case details</div>
      <DetailsBody {...props} />
    </div>
  );
});
