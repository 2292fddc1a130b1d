/** Stored elements are not validated; one that is not a record is passed over, not read. */
export function isRecord<T extends object>(value: unknown): value is T {
  return typeof value === "object" && value !== null;
}
