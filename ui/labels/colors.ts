// Label colours: a stored colour text read as red, green and blue, and its tint at an alpha.

export interface Rgb {
  r: number;
  g: number;
  b: number;
}

/** The accent, used for every colour that cannot be read. */
export const accentRgb: Readonly<Rgb> = { r: 74, g: 122, b: 245 };

/** Reads "#rrggbb" (the first hash sign optional) pair by pair as parseInt does; null when unreadable. */
function readHexColor(text: string): Rgb | null {
  const digits = text.replace("#", "");
  if (digits.length !== 6) return null;
  const [r, g, b] = [0, 2, 4].map((at) => Number.parseInt(digits.slice(at, at + 2), 16));
  if ([r, g, b].some(Number.isNaN)) return null;
  return { r, g, b };
}

/** Red, green and blue of a colour text; the accent for anything unreadable. */
export function hexToRgb(color: unknown): Rgb {
  const text = color === undefined || color === null ? "" : String(color);
  return readHexColor(text) ?? { ...accentRgb };
}

/** The colour as "rgba(r,g,b,alpha)"; the accent's tint for anything unreadable. */
export function hexToRgba(color: unknown, alpha = 0.14): string {
  const { r, g, b } = readHexColor(String(color)) ?? accentRgb;
  return `rgba(${r},${g},${b},${alpha})`;
}
