/** What a failed lookup shows: the error's message, else the rejection itself as text. */
export function errorMessage(error: unknown, fallback: string): string {
  const message =
    typeof error === "object" && error !== null && "message" in error
      ? String((error as { message: unknown }).message)
      : "";
  if (message !== "") return message;
  const text = error === undefined || error === null ? "" : String(error);
  return text !== "" ? text : fallback;
}
