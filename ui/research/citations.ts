// Citations of a record, from its own list and the one under its classifications.
import { isRecord } from "../common/isRecord";
import { firstSetText, isSet, setPlainText, type CitationRef } from "./caseRecord";
import { parseJsonish } from "./parseJsonish";

// A sector digit and a four-digit year, one or two letters, three to five digits, as a whole word.
const celexPattern = /\b\d{5}[A-Za-z]{1,2}\d{3,5}\b/;

const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

function fromText(text: string, position: number): CitationRef | null {
  const label = text.trim();
  if (label === "") return null;
  const celex = (label.match(celexPattern)?.[0] ?? "").toUpperCase();
  return { id: `${label}-${position}`, label, url: "", celex };
}

function fromObject(object: Record<string, unknown>, position: number): CitationRef | null {
  const celex = setPlainText(isSet(object.celex) ? object.celex : object.CELEX);
  const title = firstSetText(object, ["title", "document", "reference"]);
  const label = title || celex;
  if (label === "") return null;
  return {
    id: `${celex || title}-${position}`,
    label,
    url: setPlainText(object.url),
    celex: celex.toUpperCase(),
  };
}

export function normaliseCitations(record: unknown): CitationRef[] {
  if (!isRecord(record)) return [];
  const classifications = record.classifications;
  const items = [
    ...listOf(record.cited_documents),
    ...listOf(isRecord(classifications) ? classifications.cited_documents : undefined),
  ];
  const references: CitationRef[] = [];
  items.forEach((item, position) => {
    const value = parseJsonish(item);
    const reference =
      typeof value === "string"
        ? fromText(value, position)
        : isRecord(value)
          ? fromObject(value, position)
          : null;
    if (reference) references.push(reference);
  });
  return references;
}
