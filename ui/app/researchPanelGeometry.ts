// Research panel width and its keyboard shortcut, as plain functions of the input events.

export const initialResearchPanelWidth = 420;
const minResearchPanelWidth = 280;

/** The width while dragging: the pointer's distance from the right edge, clamped to [280, limit]. */
export function researchPanelWidthAt(windowWidth: number, pointerX: number): number {
  const limit = Math.max(320, Math.min(920, windowWidth - 260));
  const proposed = Math.round(windowWidth - pointerX);
  return Math.max(minResearchPanelWidth, Math.min(limit, proposed));
}

/** Command+Shift+E, or Control+E without Shift. */
export function isResearchPanelShortcut(event: KeyboardEvent): boolean {
  if (event.key.toLowerCase() !== "e") return false;
  return (event.metaKey && event.shiftKey) || (event.ctrlKey && !event.shiftKey);
}
