// Label colours as tints and as red, green and blue values. No colour is ever rejected: an
// unreadable one is drawn in the accent.

export const accentColor = "#4a7af5";
const accentRgb: Readonly<Rgb> = { r: 74, g: 122, b: 245 };

/** Alphas of the tints made from a label's colour. */
export const tintAlpha = {
  builtinSpan: 0.18,
  customSpan: 0.14,
  toolbarButton: 0.14,
  builtinPopoverButton: 0.14,
  customPopoverButton: 0.12,
} as const;

export interface Rgb {
  r: number;
  g: number;
  b: number;
}

/** Six characters after the first hash sign, each pair read as `Number.parseInt` reads base 16. */
function readRgb(text: string): Rgb | null {
  const digits = text.replace("#", "");
  if (digits.length !== 6) return null;
  const [r, g, b] = [0, 2, 4].map((at) => Number.parseInt(digits.slice(at, at + 2), 16));
  if ([r, g, b].some(Number.isNaN)) return null;
  return { r, g, b };
}

export function hexToRgb(color: unknown): Rgb {
  return readRgb(String(color ?? "")) ?? { ...accentRgb };
}

export function hexToRgba(color: unknown, alpha = 0.14): string {
  const { r, g, b } = readRgb(String(color)) ?? accentRgb;
  return `rgba(${r},${g},${b},${alpha})`;
}
