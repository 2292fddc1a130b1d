// Research panel width and its keyboard shortcut, as plain functions of the input events.
import { roomBesidePanels } from "../documents/sidePdfGeometry";

export const initialResearchPanelWidth = 420;
const minResearchPanelWidth = 280;

/**
 * The widest the panel may be in a window this wide: between 320 and 920; beside a side PDF panel
 * `sidePdfWidth` px wide (null: none), no wider than leaves the note its room.
 */
function researchPanelLimit(windowWidth: number, sidePdfWidth: number | null): number {
  if (sidePdfWidth === null) return Math.max(320, Math.min(920, windowWidth - 260));
  return Math.max(
    minResearchPanelWidth,
    Math.min(920, windowWidth - sidePdfWidth - roomBesidePanels),
  );
}

/** A width brought inside [280, limit] for a window this wide, beside that side PDF panel. */
export function researchPanelWidthWithin(
  windowWidth: number,
  width: number,
  sidePdfWidth: number | null,
): number {
  const limit = researchPanelLimit(windowWidth, sidePdfWidth);
  return Math.max(minResearchPanelWidth, Math.min(limit, width));
}

/** The width while dragging: the pointer's distance from the right edge, clamped to [280, limit]. */
export function researchPanelWidthAt(
  windowWidth: number,
  pointerX: number,
  sidePdfWidth: number | null,
): number {
  return researchPanelWidthWithin(windowWidth, Math.round(windowWidth - pointerX), sidePdfWidth);
}

/** Command+Shift+E, or Control+E without Shift. */
export function isResearchPanelShortcut(event: KeyboardEvent): boolean {
  if (event.key.toLowerCase() !== "e") return false;
  return (event.metaKey && event.shiftKey) || (event.ctrlKey && !event.shiftKey);
}
