// Which of the two lookups a reference goes to.

export type CaseSource = "eurlex" | "rechtspraak";

/** Any ECLI, whatever its country, begins with "ECLI:" in some letter case. */
export function isEcli(reference: unknown): boolean {
  return String(reference ?? "")
    .trim()
    .toUpperCase()
    .startsWith("ECLI:");
}

export function caseSourceOf(reference: unknown): CaseSource {
  return isEcli(reference) ? "rechtspraak" : "eurlex";
}
