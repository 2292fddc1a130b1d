// The record's further members, each drawn by the first kind that fits it.
import { isRecord } from "../common/isRecord";
import { setText, type CaseRecord, type CategoryEntry, type ExtraField } from "./caseRecord";
import { humaniseKey } from "./humaniseKey";

const shownElsewhere = new Set([
  "celex",
  "ecli",
  "date",
  "url",
  "operative_part",
  "judgment_text",
  "title",
  "summary",
  "decision",
  "cited_documents",
]);

const isCategoryItem = (value: unknown): value is Record<string, unknown> =>
  isRecord(value) && "category" in value && "value" in value;

const isPlain = (value: unknown): value is string | number | boolean =>
  typeof value === "string" || typeof value === "number" || typeof value === "boolean";

function categoryItems(items: Record<string, unknown>[]): CategoryEntry[] {
  return items
    .map((item) => ({ category: setText(item.category), value: setText(item.value) }))
    .filter((item) => item.category !== "" || item.value !== "");
}

function fieldOf(key: string, value: unknown): ExtraField {
  const label = humaniseKey(key);
  if (Array.isArray(value) && value.every(isCategoryItem))
    return { key, label, kind: "categoryList", items: categoryItems(value) };
  if (!Array.isArray(value) && isCategoryItem(value))
    return { key, label, kind: "categoryList", items: categoryItems([value]) };
  if (Array.isArray(value) && value.every(isPlain))
    return { key, label, kind: "simpleList", items: value.map((item) => String(item)) };
  if (isPlain(value)) return { key, label, kind: "text", text: String(value) };
  return { key, label, kind: "json", text: JSON.stringify(value, null, 2) };
}

const isBlank = (value: unknown) =>
  value === undefined || value === null || (typeof value === "string" && value.trim() === "");

export function buildExtraFields(record: CaseRecord | null | undefined): ExtraField[] {
  if (!isRecord(record)) return [];
  return Object.entries(record)
    .filter(([key, value]) => !shownElsewhere.has(key) && !isBlank(value))
    .map(([key, value]) => fieldOf(key, value));
}
