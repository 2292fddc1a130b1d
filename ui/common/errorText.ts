/**
 * What a failure shows: the error's message, else the error itself as text (rejections of the
 * shell are plain texts), else the fallback.
 */
export function errorText(error: unknown, fallback = ""): string {
  const message =
    typeof error === "object" && error !== null && "message" in error
      ? String((error as { message: unknown }).message)
      : "";
  if (message !== "") return message;
  const text = error === undefined || error === null ? "" : String(error);
  return text !== "" ? text : fallback;
}
