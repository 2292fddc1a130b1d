// The two kinds of label, the keys that name a label, and reading stored labels that may lack
// fields or not be records at all.
import { isRecord } from "../common/isRecord";
import type { Label } from "../workspace/record";

export type LabelKind = "builtin" | "custom";

const customKeyPrefix = "custom:";

/** A built-in label's bare id, or "custom:" and the id. */
export function labelKey(kind: LabelKind, id: string): string {
  return kind === "builtin" ? id : `${customKeyPrefix}${id}`;
}

/** The label dialog's key: the kind, a colon and the id. */
export function dialogKey(kind: LabelKind, id: string): string {
  return `${kind}:${id}`;
}

export function parseDialogKey(key: string): { kind: LabelKind; id: string } | null {
  const colon = key.indexOf(":");
  const kind = key.slice(0, colon);
  if (colon < 0 || (kind !== "builtin" && kind !== "custom")) return null;
  return { kind, id: key.slice(colon + 1) };
}

/** The stored custom labels that are records, in stored order. */
export function customLabelsOf(stored: unknown): Label[] {
  return Array.isArray(stored) ? stored.filter(isRecord<Label>) : [];
}

/** The first custom label with the id. */
export function findCustomLabel(customLabels: readonly Label[], id: string): Label | undefined {
  return customLabels.find((label) => label.id === id);
}

/** A label's name as text; a stored label may have none. */
export function nameOf(label: Label | undefined): string {
  return typeof label?.name === "string" ? label.name : "";
}
