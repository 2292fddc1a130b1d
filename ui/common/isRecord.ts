/**
 * A non-null object (a list counts as one). Stored and fetched values are not validated as a
 * whole, so an element is checked with this before it is read.
 */
export function isRecord<T extends object = Record<string, unknown>>(value: unknown): value is T {
  return typeof value === "object" && value !== null;
}
