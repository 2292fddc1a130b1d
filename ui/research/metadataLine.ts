import { fieldText, type CaseRecord } from "./caseRecord";

/** The set ones of `ecli` and `date`, joined by a middle dot. */
export const metadataLine = (record: CaseRecord): string =>
  [fieldText(record, "ecli"), fieldText(record, "date")].filter(Boolean).join(" · ");
