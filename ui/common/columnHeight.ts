import type { CSSProperties } from "react";

/**
 * A column's height given as its row's, the height the row's stretch gives it anyway. The web view
 * repaints a stretched flex item whole whenever anything inside it is laid out again (a note's
 * date changing once a second as the user types), but only the changed part of an item with a
 * height of its own. The column has no vertical margin, so the two heights are the same.
 */
export const columnHeight: CSSProperties = { height: "100%" };
