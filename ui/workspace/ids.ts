// Identifiers and time stamps for the records the interface creates.

/** The prefix, a hyphen and a random UUID; without a UUID source, the time in ms and random hex digits. */
export function makeId(prefix: string): string {
  const source = globalThis.crypto;
  if (typeof source?.randomUUID === "function") return `${prefix}-${source.randomUUID()}`;
  return `${prefix}-${Date.now()}-${Math.random().toString(16).slice(2)}`;
}

/** The current time as 24-character ISO 8601 in UTC with milliseconds. */
export function timeStamp(): string {
  return new Date().toISOString();
}
