// The pale form of a label colour that the exported document shows behind labelled text.
import { hexToRgb } from "../labels/colors";

/** Moves each channel 78 % of the way to white, rounding halves up: "rgb(r,g,b)". */
export function mixTowardsWhite(color: unknown): string {
  const { r, g, b } = hexToRgb(color);
  // x + (255 - x) × 0.78 in hundredths, so that halves round exactly.
  const mix = (x: number) => Math.floor((22 * x + 255 * 78 + 50) / 100);
  return `rgb(${mix(r)},${mix(g)},${mix(b)})`;
}
