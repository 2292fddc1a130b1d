// Reading the few inline style values the .docx mapping carries over.

/** "rgb(r, g, b)", "#rgb" or "#rrggbb" as six upper-case hex digits; undefined for anything else. */
export function cssColorToHex(value: string): string | undefined {
  const rgb =
    /^rgba?\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*(?:,\s*1(?:\.0*)?\s*)?\)$/i.exec(
      value.trim(),
    );
  if (rgb) {
    const channels = rgb.slice(1, 4).map(Number);
    if (channels.some((channel) => channel > 255)) return undefined;
    return channels
      .map((channel) => channel.toString(16).padStart(2, "0"))
      .join("")
      .toUpperCase();
  }
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(value.trim());
  if (!hex) return undefined;
  const digits = hex[1].length === 3 ? [...hex[1]].map((digit) => digit + digit).join("") : hex[1];
  return digits.toUpperCase();
}

/** A font weight as bold or not; undefined when the value says nothing. */
export function isBoldWeight(value: string): boolean | undefined {
  if (value === "bold" || value === "bolder") return true;
  if (value === "normal" || value === "lighter") return false;
  const weight = Number(value);
  return value !== "" && Number.isFinite(weight) ? weight >= 600 : undefined;
}

/** A size in CSS pixels as half-points (1 px = 0.75 pt); undefined for other units. */
export function pixelsToHalfPoints(value: string): number | undefined {
  const pixels = /^(\d+(?:\.\d+)?)px$/.exec(value.trim());
  return pixels ? Math.round(Number(pixels[1]) * 1.5) : undefined;
}
