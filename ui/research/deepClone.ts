/** A deep copy of a JSON-like value: structured cloning, else a JSON round trip, else the value. */
export function deepClone<T>(value: T): T {
  if (value === null || value === undefined) return value;
  try {
    return structuredClone(value);
  } catch {
    try {
      return JSON.parse(JSON.stringify(value)) as T;
    } catch {
      return value;
    }
  }
}
