// Widths of the side PDF panel and of the pages it draws, as plain functions.

export const initialSidePdfWidth = 460;
export const initialPdfPageWidth = 320;

/** The panel width while its handle is dragged: the left edge follows the pointer, in [280, upper]. */
export function sidePdfWidthAt(
  windowWidth: number,
  pointerX: number,
  researchPanelWidth: number | null,
): number {
  const available = windowWidth - (researchPanelWidth ?? 0) - 2;
  const upper = Math.max(340, Math.min(860, available - 280));
  return Math.max(280, Math.min(upper, Math.round(available - pointerX)));
}

/** The page width for a body of this client width (which includes 8 px padding on each side). */
export function pdfPageWidthFor(bodyClientWidth: number): number {
  return Math.max(200, Math.floor(bodyClientWidth - 16));
}
