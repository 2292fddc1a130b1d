// UTF-16 surrogate halves, so that text is never cut inside a character.

export function isHighSurrogate(unit: number): boolean {
  return unit >= 0xd800 && unit <= 0xdbff;
}

export function isLowSurrogate(unit: number): boolean {
  return unit >= 0xdc00 && unit <= 0xdfff;
}

/**
 * The UTF-16 unit at `at`, read from a one-unit slice: a text joined from others is read without
 * being copied whole first.
 */
export function unitAt(text: string, at: number): number {
  return text.slice(at, at + 1).charCodeAt(0);
}
