// A long text cut into pieces that can be drawn one after another as blocks.
import { isHighSurrogate } from "../common/surrogates";

export const textPieceLength = 8 * 1024;

/**
 * Cuts `text` into pieces of about `length` characters that join back into the text. A piece
 * ends after a line break where one lies in its second half, so that drawn as blocks the lines
 * wrap as they would in one; else after a space, else anywhere but inside a surrogate pair.
 */
export function textPieces(text: string, length = textPieceLength): string[] {
  const pieces: string[] = [];
  let start = 0;
  while (text.length - start > length) {
    const limit = start + length;
    const half = start + Math.ceil(length / 2);
    let end = text.lastIndexOf("\n", limit - 1) + 1;
    if (end <= half) end = text.lastIndexOf(" ", limit - 1) + 1;
    if (end <= half) end = limit;
    if (isHighSurrogate(text.charCodeAt(end - 1))) end -= 1;
    pieces.push(text.slice(start, end));
    start = end;
  }
  pieces.push(text.slice(start));
  return pieces;
}
