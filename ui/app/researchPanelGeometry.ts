// Research panel width and its keyboard shortcut, as plain functions of the input events.

export const initialResearchPanelWidth = 420;
const minResearchPanelWidth = 280;

/** The widest the panel may be in a window this wide: between 320 and 920. */
function researchPanelLimit(windowWidth: number): number {
  return Math.max(320, Math.min(920, windowWidth - 260));
}

/** A width brought inside [280, limit] for a window this wide. */
export function researchPanelWidthWithin(windowWidth: number, width: number): number {
  return Math.max(minResearchPanelWidth, Math.min(researchPanelLimit(windowWidth), width));
}

/** The width while dragging: the pointer's distance from the right edge, clamped to [280, limit]. */
export function researchPanelWidthAt(windowWidth: number, pointerX: number): number {
  return researchPanelWidthWithin(windowWidth, Math.round(windowWidth - pointerX));
}

/** Command+Shift+E, or Control+E without Shift. */
export function isResearchPanelShortcut(event: KeyboardEvent): boolean {
  if (event.key.toLowerCase() !== "e") return false;
  return (event.metaKey && event.shiftKey) || (event.ctrlKey && !event.shiftKey);
}
