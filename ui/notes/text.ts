// Plain text functions of the note editor: paste clean-up, link addresses and dates.
import { escapeHtml } from "../common/escapeHtml";

const isBlank = (line: string) => line.trim() === "";
const leadingSpaces = (line: string) => line.length - line.replace(/^ +/, "").length;

/** Cuts the common indent of pasted lines (a TAB counts as one space) and their trailing spaces. */
export function dedentPastedText(text: string | null | undefined): string {
  const normalised = (text ?? "").replace(/\r\n?/g, "\n").replace(/\t/g, " ");
  const lines = normalised.split("\n");
  const filled = lines.filter((line) => !isBlank(line));
  if (filled.length === 0) return normalised;
  const indent = Math.min(...filled.map(leadingSpaces));
  return lines.map((line) => line.slice(indent).replace(/[ \u00a0]+$/, "")).join("\n");
}

/** Pasted text as markup: escaped, each line break a `br`. */
export function pastedTextHtml(text: string): string {
  return escapeHtml(text).replace(/\r\n|\r|\n/g, "<br/>");
}

/** A link address: trimmed, with "https://" in front unless it starts with http:// or https://. */
export function linkAddress(typed: string): string {
  const address = typed.trim();
  if (address === "") return "";
  return /^https?:\/\//i.test(address) ? address : `https://${address}`;
}

// The fields `toLocaleString` shows, in one formatter made once: making one per call is slow.
const dateTimeFormat = new Intl.DateTimeFormat(undefined, {
  year: "numeric",
  month: "numeric",
  day: "numeric",
  hour: "numeric",
  minute: "numeric",
  second: "numeric",
});

/** The note's time of change as the user's locale writes a date and time, or nothing. */
export function localDateTime(iso: unknown): string {
  const time = typeof iso === "string" ? Date.parse(iso) : NaN;
  return Number.isNaN(time) ? "" : dateTimeFormat.format(time);
}
