/** What a failure shows: the error's message, or the error itself as text when it has none. */
export function errorText(error: unknown): string {
  if (typeof error === "object" && error !== null && "message" in error)
    return String(error.message);
  return String(error);
}
