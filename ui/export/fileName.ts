// The base name of an exported file, made from the note's title.

/** Keeps ASCII letters, digits, "_", "-" and single blanks; the fallback when nothing is left. */
export function sanitiseFileName(title: unknown, fallback = "note"): string {
  const text =
    typeof title === "string" ? title : title === undefined || title === null ? "" : String(title);
  const kept = text
    .trim()
    .replace(/[^A-Za-z0-9_\- ]/g, "")
    .replace(/\s+/g, " ")
    .trim();
  return kept === "" ? fallback : kept;
}
