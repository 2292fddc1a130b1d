// The labels in force at the moment of an export, as the export reads them.
import type { Label } from "../workspace/record";

export interface ExportLabels {
  effectiveBuiltinLabels: readonly Label[];
  builtinLabelById: ReadonlyMap<string, Label>;
  /** Stored as found: an entry may be anything. */
  customLabels: readonly unknown[];
}

const isLabel = (entry: unknown): entry is Label => typeof entry === "object" && entry !== null;

/** The custom labels that are records, in stored order. */
export const customLabelRecords = (labels: ExportLabels): Label[] =>
  labels.customLabels.filter(isLabel);

/** The label's colour when it has a non-empty one. */
export function usableColor(label: Label | undefined): string | undefined {
  const color: unknown = label?.color;
  return typeof color === "string" && color !== "" ? color : undefined;
}
