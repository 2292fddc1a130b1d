// What the window says when the newest changes are not on disk.
import { errorText } from "../common/errorText";

/** ": reason." for a reason, "." for none; the reason's own final stop is kept. */
function because(reason: string): string {
  const text = reason.trim();
  if (text === "") return ".";
  return `: ${text}${/[.!?…]$/.test(text) ? "" : "."}`;
}

/** The notice shown while saves fail. */
export function unsavedNotice(reason: string): string {
  return `Changes are not saved${because(reason)} Trying again…`;
}

/** The question asked when the window closes and the last attempt failed too. */
export function closeQuestion(reason: string): string {
  return `The latest changes could not be saved${because(reason)}`;
}

/**
 * The reason a save failed. The page's own JSON writing fails with a RangeError (the call stack or
 * the longest string exceeded), which says nothing a user can act on.
 */
export function saveFailureReason(error: unknown): string {
  if (error instanceof RangeError)
    return "The workspace is nested too deeply or too large to save.";
  return errorText(error);
}
