// Link elements in the note body: written, rewritten, and turned back into text.
import { escapeHtml } from "../common/escapeHtml";

export const linkSelector = "a.inline-link";
const icon = "\u2197";

/** The link's text without its arrow, trimmed; empty for no link. */
export function visibleLinkText(link: Element | null): string {
  if (!link) return "";
  const copy = link.cloneNode(true) as Element;
  copy.querySelectorAll(".inline-link-icon").forEach((span) => span.remove());
  return (copy.textContent ?? "").trim();
}

/** Gives the element a link's attributes (a new element gets them in this order). */
function setLinkAttributes(link: HTMLAnchorElement, address: string): void {
  link.setAttribute("href", address);
  link.setAttribute("target", "_blank");
  link.setAttribute("rel", "noreferrer");
  link.setAttribute("class", "inline-link");
  link.setAttribute("contenteditable", "false");
}

function linkIcon(): HTMLSpanElement {
  const span = document.createElement("span");
  span.className = "inline-link-icon";
  span.textContent = icon;
  return span;
}

/** Rewrites an existing link: the new address; the text given, else its own, else the address. */
export function rewriteLink(link: HTMLAnchorElement, address: string, typedText: string): void {
  const text = typedText.trim() || visibleLinkText(link) || address;
  setLinkAttributes(link, address);
  link.replaceChildren(document.createTextNode(text), document.createTextNode(" "), linkIcon());
}

/**
 * Takes the range's content into a new link at its place. A typed text replaces the content;
 * without one the content keeps its markup. Answers the link.
 */
export function wrapRangeInLink(
  range: Range,
  address: string,
  typedText: string,
): HTMLAnchorElement {
  const link = document.createElement("a");
  setLinkAttributes(link, address);
  const taken = range.extractContents();
  const text = typedText.trim();
  if (text) link.append(document.createTextNode(text));
  else link.append(taken);
  link.append(document.createTextNode(" "), linkIcon());
  range.insertNode(link);
  return link;
}

/** The markup the editing command inserts when the range cannot be wrapped. */
export function linkMarkup(address: string, text: string): string {
  return (
    `<a href="${escapeHtml(address)}" rel="noreferrer" target="_blank" class="inline-link" ` +
    `contenteditable="false">${escapeHtml(text)} <span class="inline-link-icon">${icon}</span></a> `
  );
}

/** Replaces the link by its visible text, else its address, else nothing. */
export function unwrapLink(link: HTMLAnchorElement): void {
  const text = visibleLinkText(link) || link.getAttribute("href") || "";
  link.replaceWith(document.createTextNode(text));
}
