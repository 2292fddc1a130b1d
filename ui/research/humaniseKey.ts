/** A record key or category name as a heading: "operative_part" gives "Operative Part". */
export function humaniseKey(key: unknown): string {
  if (key === undefined || key === null) return "";
  return String(key)
    .replace(/[_-]+/g, " ")
    .replace(/([a-z])([A-Z])/g, "$1 $2")
    .replace(/\s+/g, " ")
    .trim()
    .replace(/\b[a-z]/g, (letter) => letter.toUpperCase());
}
