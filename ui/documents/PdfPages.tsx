// Every page keeps its place at its true height; only pages near the view hold a canvas.
import { useCallback, useEffect, useState, type RefObject } from "react";
import { Page } from "react-pdf";
import { nearPageMargin, pageSlotHeight, usePageShapes } from "./pageShapes";

interface PdfPagesProps {
  pdf: Parameters<typeof usePageShapes>[0];
  pageCount: number;
  pageWidth: number;
  pageKeyPrefix: string;
  scrollArea: RefObject<HTMLDivElement | null>;
}

export function PdfPages({ pdf, pageCount, pageWidth, pageKeyPrefix, scrollArea }: PdfPagesProps) {
  // The document whose first page has been drawn (or failed to draw).
  const [drawnPdf, setDrawnPdf] = useState<typeof pdf | null>(null);
  const shapes = usePageShapes(pdf, pageCount, drawnPdf === pdf);
  const pageDrawn = useCallback(() => setDrawnPdf(pdf), [pdf]);
  const near = useNearPages(scrollArea, shapes !== null);
  if (shapes === null) return null;
  return (
    <>
      {shapes.map((heightPerWidth, index) => {
        const pageNumber = index + 1;
        return (
          <div
            key={`${pageKeyPrefix}-${pageNumber}`}
            data-page-slot={pageNumber}
            className="mb-3"
            style={{ height: `${pageSlotHeight(pageWidth, heightPerWidth)}px` }}
          >
            {near.has(pageNumber) && (
              <Page
                pageNumber={pageNumber}
                width={pageWidth}
                renderTextLayer={false}
                className="shadow-sm"
                canvasRef={drawnOnTheProcessor}
                onRenderSuccess={pageDrawn}
                onRenderError={pageDrawn}
              />
            )}
          </div>
        );
      })}
    </>
  );
}

/**
 * Asks for the page's canvas before the page component does, as PDF.js's own viewer asks for its
 * canvases: one that is read often is drawn by the processor, which in a window without a
 * graphics processor costs the page's thread less than drawing through the graphics driver.
 */
const drawnOnTheProcessor = (canvas: HTMLCanvasElement | null) =>
  void canvas?.getContext("2d", { alpha: false, willReadFrequently: true });

/** The numbers of the pages whose places lie within the margin around the scrolled view. */
function useNearPages(scrollArea: RefObject<HTMLDivElement | null>, placed: boolean): Set<number> {
  const [near, setNear] = useState<Set<number>>(() => new Set());
  useEffect(() => {
    const root = scrollArea.current;
    if (!root || !placed) return;
    const observer = new IntersectionObserver(
      (entries) =>
        setNear((previous) => {
          const next = new Set(previous);
          for (const entry of entries) {
            const pageNumber = Number((entry.target as HTMLElement).dataset.pageSlot);
            if (entry.isIntersecting) next.add(pageNumber);
            else next.delete(pageNumber);
          }
          return next;
        }),
      { root, rootMargin: nearPageMargin },
    );
    root.querySelectorAll("[data-page-slot]").forEach((slot) => observer.observe(slot));
    return () => observer.disconnect();
  }, [scrollArea, placed]);
  return near;
}
