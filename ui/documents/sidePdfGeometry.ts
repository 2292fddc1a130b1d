// Widths of the side PDF panel and of the pages it draws, as plain functions.

export const initialSidePdfWidth = 460;
export const initialPdfPageWidth = 320;
/** The narrowest width a drag or a bound gives the panel. */
export const minSidePdfWidth = 280;
/** What the left sidebar and the note keep of the window beside the side panels. */
export const roomBesidePanels = 282;

/**
 * A width brought inside [280, upper], where upper leaves room for the research panel (null:
 * hidden) and 282 px of the rest of the window. Alone, the panel may still reach 340 px; beside
 * the research panel, never further than the note's room allows.
 */
export function sidePdfWidthWithin(
  windowWidth: number,
  researchPanelWidth: number | null,
  width: number,
): number {
  const room = windowWidth - (researchPanelWidth ?? 0) - roomBesidePanels;
  const floor = researchPanelWidth === null ? 340 : minSidePdfWidth;
  const upper = Math.max(floor, Math.min(860, room));
  return Math.max(minSidePdfWidth, Math.min(upper, width));
}

/** The panel width while its handle is dragged: the left edge follows the pointer, in [280, upper]. */
export function sidePdfWidthAt(
  windowWidth: number,
  pointerX: number,
  researchPanelWidth: number | null,
): number {
  const available = windowWidth - (researchPanelWidth ?? 0) - 2;
  return sidePdfWidthWithin(windowWidth, researchPanelWidth, Math.round(available - pointerX));
}

/** The page width that fits a document view of this content width (padding taken off). */
export function pdfPageWidthFor(contentWidth: number): number {
  return Math.max(200, Math.floor(contentWidth));
}
