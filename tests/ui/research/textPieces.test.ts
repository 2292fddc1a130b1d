import { describe, expect, test } from "vitest";
import { textPieceLength, textPieces } from "../../../ui/research/textPieces";

describe("a long text cut into pieces", () => {
  const lines = Array.from({ length: 400 }, (_, n) => `Paragraph ${n} of the judgment.`).join("\n");
  const words = "word ".repeat(2000);
  const emoji = "😀".repeat(3000);

  test.each([
    ["lines", lines, (piece: string) => piece.endsWith("\n")],
    ["one long line", words, (piece: string) => piece.endsWith(" ")],
    ["no spaces", emoji, (piece: string) => piece.length % 2 === 0],
  ])("%s: the pieces join into the text and end at a fitting place", (_, text, ends) => {
    const pieces = textPieces(text, 999);
    expect(pieces.join("")).toBe(text);
    expect(pieces.length).toBeGreaterThan(3);
    for (const piece of pieces.slice(0, -1)) {
      expect(piece.length).toBeLessThanOrEqual(999);
      expect(piece.length).toBeGreaterThan(500);
      expect(ends(piece)).toBe(true);
    }
  });

  test("a judgment of megabytes on one line is cut at spaces into pieces that join into it", () => {
    const text = "The court rules on the question referred. ".repeat(120_000);
    const pieces = textPieces(text);
    expect(pieces.join("")).toBe(text);
    expect(pieces.length).toBeGreaterThan(text.length / textPieceLength);
    for (const piece of pieces.slice(0, -1)) {
      expect(piece.length).toBeLessThanOrEqual(textPieceLength);
      expect(piece.endsWith(" ")).toBe(true);
    }
  });

  test("a line break before a piece's second half is passed over for a space after it", () => {
    const text = `${"a".repeat(100)}\n${"b ".repeat(500)}`;
    const [first] = textPieces(text, 999);
    expect(first.length).toBeGreaterThan(500);
    expect(first.endsWith(" ")).toBe(true);
  });

  test("a short text is one piece", () => {
    expect(textPieces("—", 1000)).toEqual(["—"]);
    expect(textPieces("", 1000)).toEqual([""]);
  });
});
