// Widths of the side PDF panel and of the pages it draws, as plain functions.

export const initialSidePdfWidth = 460;
export const initialPdfPageWidth = 320;

/**
 * A width brought inside [280, upper], where upper leaves room for the research panel (null:
 * hidden) and 280 px of the rest of the window.
 */
export function sidePdfWidthWithin(
  windowWidth: number,
  researchPanelWidth: number | null,
  width: number,
): number {
  const available = windowWidth - (researchPanelWidth ?? 0) - 2;
  const upper = Math.max(340, Math.min(860, available - 280));
  return Math.max(280, Math.min(upper, width));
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
