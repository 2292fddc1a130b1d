import { fieldText, type CaseRecord } from "./caseRecord";
import { ExtraFields } from "./ExtraFields";

export function RechtspraakView({ caseRecord }: { caseRecord: CaseRecord }) {
  const ecli = fieldText(caseRecord, "ecli");
  return (
    <>
      <h2 className="text-sm font-semibold leading-snug">
        {fieldText(caseRecord, "title") || ecli}
      </h2>
      <p className="font-mono text-[11px] text-[#9a9a9a]">{ecli}</p>
      <p className="text-[12px] leading-relaxed text-[#6b6b6b] whitespace-pre-wrap">
        {fieldText(caseRecord, "summary") || fieldText(caseRecord, "decision") || "—"}
      </p>
      <ExtraFields caseRecord={caseRecord} />
    </>
  );
}
