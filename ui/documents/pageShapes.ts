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

/**
 * Height per width of every page. All pages first take the first page's shape; the others
 * follow in the background, page by page.
 */
export function usePageShapes(pdf: PdfPageSource, pageCount: number): number[] | null {
  const [shapes, setShapes] = useState<number[] | null>(null);
  useEffect(() => {
    let live = true;
    setShapes(null);
    const readShapes = async () => {
      // A page that cannot be read keeps the shape it has and shows its own error when drawn.
      const shape = (pageNumber: number, otherwise: number) =>
        pdf.getPage(pageNumber).then(
          (page) => shapeOf(page.getViewport({ scale: 1 })),
          () => otherwise,
        );
      const known = new Array<number>(pageCount).fill(await shape(1, Math.SQRT2));
      if (!live) return;
      setShapes([...known]);
      let changed = false;
      for (let pageNumber = 2; pageNumber <= pageCount && live; pageNumber += 1) {
        const next = await shape(pageNumber, known[pageNumber - 1]);
        changed ||= next !== known[pageNumber - 1];
        known[pageNumber - 1] = next;
      }
      if (live && changed) setShapes(known);
    };
    void readShapes();
    return () => {
      live = false;
    };
  }, [pdf, pageCount]);
  return shapes;
}
