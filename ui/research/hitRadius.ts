const caseHitRadius = 16;
const citedHitRadius = 14;

/**
 * A node's hit radius in graph units at a zoom scale: 16 px on the screen for the case, 14 px for
 * a cited document, down to a zoom of 0.45; below it the area shrinks with the zoom.
 */
export const hitRadius = (group: 0 | 1, scale: number): number =>
  (group === 0 ? caseHitRadius : citedHitRadius) / Math.max(0.45, scale);
