// Where the floating menus of the notes open, from the rectangle or pointer that opens them.

export interface Place {
  left: number;
  top: number;
}

const edge = 8;

/** The note menu (180 px) hangs 6 px below its button, right edges aligned. */
export function noteMenuPlace(
  button: { right: number; bottom: number },
  windowWidth: number,
): Place {
  const width = 180;
  return {
    left: Math.max(edge, Math.min(button.right - width, windowWidth - width - edge)),
    top: button.bottom + 6,
  };
}

/** The image toolbar (counted as 220 px) sits 40 px above its box, right edges aligned. */
export function imageToolbarPlace(box: { right: number; top: number }, windowWidth: number): Place {
  const width = 220;
  return {
    left: Math.max(edge, Math.min(box.right - width, windowWidth - width - edge)),
    top: Math.max(edge, box.top - 40),
  };
}

export type PopoverKind = "label" | "link";

export const popoverWidth = 280;
const popoverHeights: Record<PopoverKind, number> = { label: 380, link: 168 };

/**
 * 6 px right of and below the pointer, or above it when it would come too near the bottom edge;
 * then kept inside the window, the right and bottom bounds winning.
 */
export function popoverPlace(
  kind: PopoverKind,
  pointer: { x: number; y: number },
  window: { width: number; height: number },
): Place {
  const height = popoverHeights[kind];
  let left = pointer.x + 6;
  let top = pointer.y + 6;
  if (top + height > window.height - edge) top = pointer.y - height - 6;
  left = Math.min(Math.max(edge, left), window.width - popoverWidth - edge);
  top = Math.min(Math.max(edge, top), window.height - height - edge);
  return { left, top };
}
