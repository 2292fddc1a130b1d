// The labels in force at the moment of an export, as the export reads them.
import type { Label } from "../workspace/record";

export interface ExportLabels {
  effectiveBuiltinLabels: readonly Label[];
  builtinLabelById: ReadonlyMap<string, Label>;
  /** The stored custom labels that are records. */
  customLabels: readonly Label[];
}

/** The label's colour when it has a non-empty one. */
export function usableColor(label: Label | undefined): string | undefined {
  const color: unknown = label?.color;
  return typeof color === "string" && color !== "" ? color : undefined;
}
