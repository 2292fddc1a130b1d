// The shape of every page, known before any page is drawn, so each keeps its place.
import { useEffect, useState } from "react";

interface PageViewport {
  width: number;
  height: number;
}

interface PdfPageSource {
  getPage(pageNumber: number): Promise<{ getViewport(options: { scale: number }): PageViewport }>;
}

/** Pages this far above or below the view, in view heights, are drawn. */
export const nearPageMargin = "100% 0px";

/** The height a page is drawn at for this width, as the page component sizes its canvas. */
export function pageSlotHeight(pageWidth: number, heightPerWidth: number): number {
  return Math.floor(pageWidth * heightPerWidth);
}

const shapeOf = ({ width, height }: PageViewport) => height / width;

// A page that cannot be read keeps the shape it has and shows its own error when drawn.
const pageShape = (pdf: PdfPageSource, pageNumber: number, otherwise: number) =>
  pdf.getPage(pageNumber).then(
    (page) => shapeOf(page.getViewport({ scale: 1 })),
    () => otherwise,
  );

/**
 * Height per width of every page. All pages first take the first page's shape; once `readOthers`
 * is true (a page has been drawn, so these reads do not hold up the first one), the others follow
 * in the background, page by page.
 */
export function usePageShapes(
  pdf: PdfPageSource,
  pageCount: number,
  readOthers: boolean,
): number[] | null {
  const [shapes, setShapes] = useState<number[] | null>(null);
  useEffect(() => {
    let live = true;
    setShapes(null);
    void pageShape(pdf, 1, Math.SQRT2).then((first) => {
      if (live) setShapes(new Array<number>(pageCount).fill(first));
    });
    return () => {
      live = false;
    };
  }, [pdf, pageCount]);

  const placed = shapes !== null;
  useEffect(() => {
    if (!placed || !readOthers) return;
    let live = true;
    const readRest = async () => {
      const first = await pageShape(pdf, 1, Math.SQRT2);
      const known = new Array<number>(pageCount).fill(first);
      let changed = false;
      for (let pageNumber = 2; pageNumber <= pageCount && live; pageNumber += 1) {
        known[pageNumber - 1] = await pageShape(pdf, pageNumber, first);
        changed ||= known[pageNumber - 1] !== first;
      }
      if (live && changed) setShapes(known);
    };
    void readRest();
    return () => {
      live = false;
    };
  }, [pdf, pageCount, placed, readOthers]);
  return shapes;
}
