// The case record as the interface reads it, and the shapes drawn from it.
import { isRecord } from "../common/isRecord";

/** The service's JSON for one judgment; any truthy JSON value may arrive. */
export type CaseRecord = Record<string, unknown>;

export interface CitationRef {
  id: string;
  label: string;
  url: string;
  celex: string;
}

export interface CategoryEntry {
  category: string;
  value: string;
}

export type ExtraField =
  | { key: string; label: string; kind: "categoryList"; items: CategoryEntry[] }
  | { key: string; label: string; kind: "simpleList"; items: string[] }
  | { key: string; label: string; kind: "text" | "json"; text: string };

/** Present and neither null, false, 0 nor the empty text. */
export const isSet = (value: unknown): boolean =>
  value !== undefined && value !== null && value !== false && value !== 0 && value !== "";

/** A value as text: a text unchanged, a number or boolean as written, a list or object as JSON. */
export const asText = (value: unknown, indent?: number): string =>
  isRecord(value) ? JSON.stringify(value, null, indent) : String(value);

/** A set member as text and trimmed, else the empty text. */
export const setText = (value: unknown): string => (isSet(value) ? asText(value).trim() : "");

/** A set member that is no list or object (an address, an identifier) as text, trimmed. */
export const setPlainText = (value: unknown): string => (isRecord(value) ? "" : setText(value));

/** The first set member of `names`, as text and trimmed, else the empty text. */
export function firstSetText(object: Record<string, unknown>, names: readonly string[]): string {
  const name = names.find((candidate) => isSet(object[candidate]));
  return name === undefined ? "" : setText(object[name]);
}

/**
 * A record field as text when set, a list or object as JSON indented by two spaces, else the
 * empty text (untrimmed).
 */
export const fieldText = (record: CaseRecord | null, key: string): string => {
  const value = record?.[key];
  return isSet(value) ? asText(value, 2) : "";
};

/** A record field that names something (an address, a CELEX number) as text; never JSON. */
export const fieldPlainText = (record: CaseRecord | null, key: string): string =>
  isRecord(record?.[key]) ? "" : fieldText(record, key);
