import { describe, expect, test } from "vitest";
import {
  researchPanelWidthAt,
  researchPanelWidthWithin,
} from "../../../ui/app/researchPanelGeometry";
import {
  pdfPageWidthFor,
  sidePdfWidthAt,
  sidePdfWidthWithin,
} from "../../../ui/documents/sidePdfGeometry";
import { notPdfMessage, pdfBlobFrom } from "../../../ui/documents/storedPdf";

describe("dragging the side PDF panel's handle", () => {
  test.each([
    // window, research panel (null: closed), pointer x, width
    [1400, null, 300, 860],
    [1400, null, 1200, 280],
    [1400, null, 800, 598],
    [800, 420, 0, 340],
    [800, 420, 100, 280],
    [800, 420, 700, 280],
  ])("window %i, research panel %o, pointer at %i: %i px", (window, research, x, width) => {
    expect(sidePdfWidthAt(window, x, research)).toBe(width);
  });
});

describe("a panel's width when its bound changes", () => {
  test.each([
    // window, research panel (null: hidden), kept width, shown width
    [1400, null, 860, 860],
    [1400, 420, 860, 698],
    [1400, 920, 860, 340],
    [800, 420, 460, 340],
    [1400, 420, 300, 300],
    [1400, 420, 200, 280],
  ])(
    "side PDF: window %i, research panel %o, %i px shows %i px",
    (window, research, kept, shown) => {
      expect(sidePdfWidthWithin(window, research, kept)).toBe(shown);
    },
  );

  test.each([
    [1400, 920, 920],
    [900, 920, 640],
    [500, 920, 320],
    [1400, 300, 300],
    [1400, 100, 280],
  ])("research panel: window %i, %i px shows %i px", (window, kept, shown) => {
    expect(researchPanelWidthWithin(window, kept)).toBe(shown);
  });

  test("a drag lands inside the same bounds", () => {
    expect(researchPanelWidthAt(1400, 0)).toBe(920);
    expect(researchPanelWidthAt(500, 0)).toBe(320);
    expect(researchPanelWidthAt(1400, 1400)).toBe(280);
  });
});

describe("page width from the document view's content box", () => {
  test.each([
    [460, 460],
    [460.9, 460],
    [150, 200],
  ])("content %d px: pages %i px", (content, page) => {
    expect(pdfPageWidthFor(content)).toBe(page);
  });
});

describe("the PDF header test", () => {
  const bytes = (text: string) => new Blob([text]);

  test("refuses five or more bytes that do not begin with %PDF-", async () => {
    await expect(pdfBlobFrom(bytes("PK\u0003\u0004 a docx"))).rejects.toThrow(notPdfMessage);
    await expect(pdfBlobFrom(bytes("%pdf-1.4"))).rejects.toThrow(notPdfMessage);
  });

  test("passes a PDF and files under five bytes, typed as PDF", async () => {
    for (const text of ["%PDF-1.4\n", "", "%PD"]) {
      const blob = await pdfBlobFrom(bytes(text));
      expect([blob.type, blob.size]).toEqual(["application/pdf", text.length]);
    }
  });
});
