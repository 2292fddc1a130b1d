// Classifications of a record as category entries.
import { isRecord } from "../common/isRecord";
import { asText, firstSetText, isSet, setText, type CategoryEntry } from "./caseRecord";
import { parseJsonish } from "./parseJsonish";

/** A classification's value: list items joined, objects as compact JSON, the rest as text. */
function valueText(raw: unknown): string {
  if (raw === undefined || raw === null) return "";
  if (Array.isArray(raw))
    return raw
      .filter(isSet)
      .map((item) => asText(item))
      .join(" | ");
  if (isRecord(raw)) return JSON.stringify(raw);
  return String(raw).trim();
}

function fromListItem(item: unknown): CategoryEntry {
  if (!isRecord(item)) return { category: "Category", value: setText(item) };
  const found = ["value", "values", "label"].find(
    (name) => item[name] !== undefined && item[name] !== null,
  );
  return {
    category: firstSetText(item, ["category", "key"]),
    value: found === undefined ? "" : valueText(item[found]),
  };
}

export function normaliseCategories(classifications: unknown): CategoryEntry[] {
  const x = classifications;
  if (!isSet(x)) return [];
  if (Array.isArray(x))
    return x
      .map((item) => fromListItem(parseJsonish(item)))
      .filter((entry) => entry.category !== "" || entry.value !== "");
  if (isRecord(x))
    return Object.entries(x)
      .filter(([key]) => key !== "cited_documents")
      .map(([category, value]) => ({ category, value: valueText(value) }))
      .filter((entry) => entry.value !== "");
  return [{ category: "Category", value: String(x) }];
}
