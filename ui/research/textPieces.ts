// A long text cut into pieces that can be drawn one after another as blocks.
import { isHighSurrogate } from "../common/surrogates";

export const textPieceLength = 8 * 1024;

/** The index just after the last `unit` in `text` from `low` up to `high`, or -1: never before `low`. */
function endAfterLast(text: string, unit: number, low: number, high: number): number {
  for (let at = high - 1; at >= low; at -= 1) if (text.charCodeAt(at) === unit) return at + 1;
  return -1;
}

const lineBreak = "\n".charCodeAt(0);
const space = " ".charCodeAt(0);

/**
 * Cuts `text` into pieces of about `length` characters that join back into the text. A piece
 * ends after a line break where one lies in its second half, so that drawn as blocks the lines
 * wrap as they would in one; else after a space, else anywhere but inside a surrogate pair. Only
 * the second half of each piece is searched, so the time is linear in the text's length.
 */
export function textPieces(text: string, length = textPieceLength): string[] {
  const pieces: string[] = [];
  let start = 0;
  while (text.length - start > length) {
    const limit = start + length;
    const half = start + Math.ceil(length / 2);
    let end = endAfterLast(text, lineBreak, half, limit);
    if (end < 0) end = endAfterLast(text, space, half, limit);
    if (end < 0) end = limit;
    if (isHighSurrogate(text.charCodeAt(end - 1))) end -= 1;
    pieces.push(text.slice(start, end));
    start = end;
  }
  pieces.push(text.slice(start));
  return pieces;
}
