// Where a click or hover on the note body goes: image boxes, label spans, links, case chips.
import { imageBoxSelector } from "./images";
import { linkSelector } from "./links";
import { closestInside } from "./selection";

const labelSpanSelector = ".inline-tag, .inline-tag-custom";

export interface PointerEventLike {
  target: EventTarget | null;
  clientX: number;
  clientY: number;
  metaKey: boolean;
  ctrlKey: boolean;
  preventDefault(): void;
}

export interface ClickRoutes {
  selectImage(box: HTMLElement): void;
  onLabelSpanClick(span: HTMLElement, clientX: number, clientY: number): void;
  openLinkPopover(link: HTMLAnchorElement, clientX: number, clientY: number): void;
  openAddress(href: string | null): void;
  onCaseChip(reference: string): void;
  deselectImage(): void;
}

/** The first rule that matches decides; a link is never followed inside the window. */
export function routeEditorClick(
  event: PointerEventLike,
  editor: HTMLElement | null,
  routes: ClickRoutes,
): void {
  const { target, clientX, clientY } = event;
  const box = closestInside(target, imageBoxSelector, editor);
  if (box) {
    event.preventDefault();
    return routes.selectImage(box);
  }
  const span = closestInside(target, labelSpanSelector, editor);
  if (span) {
    event.preventDefault();
    return routes.onLabelSpanClick(span, clientX, clientY);
  }
  const link = closestInside(target, linkSelector, editor) as HTMLAnchorElement | null;
  if (link) {
    event.preventDefault();
    if (event.metaKey || event.ctrlKey) return routes.openAddress(link.getAttribute("href"));
    return routes.openLinkPopover(link, clientX, clientY);
  }
  if (target instanceof HTMLElement && target.classList.contains("case-chip")) {
    const reference = target.getAttribute("data-ref") || target.textContent || "";
    if (reference.trim() !== "") routes.onCaseChip(reference.trim());
  }
  routes.deselectImage();
}

/** Hovering writes a label span's or a link's `title`; it is stored with the next save. */
export function routeEditorHover(
  target: EventTarget | null,
  editor: HTMLElement | null,
  labelName: (span: HTMLElement) => string | null | undefined,
): void {
  const span = closestInside(target, labelSpanSelector, editor);
  if (span) {
    const name = labelName(span);
    if (name) span.title = `Label: ${name}`;
    return;
  }
  const link = closestInside(target, linkSelector, editor);
  if (link) {
    const href = link.getAttribute("href");
    link.title = href ? `Link: ${href}` : "Link";
  }
}
