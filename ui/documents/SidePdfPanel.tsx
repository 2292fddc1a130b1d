import {
  useEffect,
  useRef,
  useState,
  type ComponentType,
  type MouseEvent as ReactMouseEvent,
} from "react";
import { isInsideShell } from "../shell/core";
import { mergeClasses } from "../common/mergeClasses";
import { errorText } from "../common/errorText";
import type { PdfDocumentViewProps } from "./PdfDocumentView";
import { loadPdfViewer, startPdfWorker } from "./pdfViewer";
import { initialPdfPageWidth, pdfPageWidthFor } from "./sidePdfGeometry";
import type { DocumentsView } from "./useDocuments";

type SidePdfPanelProps = Pick<
  DocumentsView,
  | "selectedUpload"
  | "pdfSource"
  | "pdfError"
  | "pdfPageCount"
  | "setPdfError"
  | "setPdfPageCount"
  | "hideSidePdf"
> & {
  /** The width the window and the research panel leave it. */
  sidePdfWidth: number;
  sidePdfResizing: boolean;
  startSidePdfResize(event: ReactMouseEvent): void;
};

const renderingMessage = <p className="p-4 text-[11px] text-[#6b6b6b]">Rendering PDF…</p>;

/** The side PDF panel with its resize handle; drawn only while shown. */
export function SidePdfPanel(props: SidePdfPanelProps) {
  const { selectedUpload, pdfSource, pdfError, setPdfError } = props;
  const scrollArea = useRef<HTMLDivElement>(null);
  const [pdfPageWidth, setPdfPageWidth] = useState(initialPdfPageWidth);
  const [Viewer, setViewer] = useState<ComponentType<PdfDocumentViewProps> | null>(null);
  const [workerPort, setWorkerPort] = useState<Worker | null>(null);

  useEffect(() => {
    const worker = startPdfWorker();
    setWorkerPort(worker);
    return () => worker.terminate();
  }, []);

  useEffect(() => {
    let live = true;
    loadPdfViewer().then(
      (module) => live && setViewer(() => module.PdfDocumentView),
      (error: unknown) => live && setPdfError(errorText(error)),
    );
    return () => {
      live = false;
    };
  }, [setPdfError]);

  const reading = isInsideShell() && pdfSource === null && pdfError === null;
  const showingDocument = !reading && pdfError === null && pdfSource !== null;

  // Pages take the document view's content box: its width less its padding and its scrollbar's
  // gutter, which is kept whether or not the pages overflow, so a page's width never decides
  // whether the scrollbar shows.
  useEffect(() => {
    const element = scrollArea.current;
    if (!element) return;
    const measure = () => {
      const style = getComputedStyle(element);
      const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
      setPdfPageWidth(pdfPageWidthFor(element.clientWidth - padding));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [pdfSource, showingDocument]);

  // Positioned, with a background, so it lies over whatever a note squeezed beside it spills.
  return (
    <div className="flex shrink-0 relative bg-white">
      <div
        aria-hidden="true"
        className={mergeClasses(
          "w-1 cursor-col-resize",
          !props.sidePdfResizing && "bg-transparent",
          "transition-colors hover:bg-[rgba(74,122,245,0.2)]",
          props.sidePdfResizing && "bg-[rgba(74,122,245,0.35)]",
        )}
        onMouseDown={props.startSidePdfResize}
      />
      <section
        className="flex min-w-[260px] max-w-[860px] shrink-0 flex-col border-l border-[var(--tv-border)] bg-[#fafaf9]"
        style={{ width: `${props.sidePdfWidth}px` }}
      >
        <div className="flex flex-wrap items-center justify-between gap-1 border-b border-[var(--tv-border)] px-2 py-2">
          <span className="text-[11px] font-semibold text-[#6b6b6b]">Your PDF</span>
          <button
            type="button"
            title="Hide"
            className="rounded-md px-2 py-1 text-[10px] font-medium text-[#6b6b6b] hover:bg-[#eaeae8]"
            onClick={props.hideSidePdf}
          >
            Hide
          </button>
        </div>
        <div className="flex min-h-0 flex-1 flex-col overflow-hidden p-2">
          <div className="flex min-h-0 flex-1 flex-col gap-2">
            {reading && (
              <p className="rounded-lg border border-[var(--tv-border)] bg-white p-4 text-[12px] text-[#6b6b6b]">
                Reading PDF from disk…
              </p>
            )}
            {pdfError !== null && (
              <div className="rounded-lg border border-rose-200 bg-rose-50 p-3 text-[12px] text-rose-900">
                {pdfError}
              </div>
            )}
            {showingDocument && (
              <div
                ref={scrollArea}
                style={{ scrollbarGutter: "stable" }}
                className="scroll-area min-h-0 flex-1 overflow-y-auto rounded-lg border border-[var(--tv-border)] bg-white p-2"
              >
                {Viewer && workerPort ? (
                  <Viewer
                    file={pdfSource}
                    workerPort={workerPort}
                    documentKey={selectedUpload?.id ?? "pdf"}
                    pageKeyPrefix={`side-p-${selectedUpload?.id ?? "f"}`}
                    pageCount={props.pdfPageCount}
                    pageWidth={pdfPageWidth}
                    loading={renderingMessage}
                    scrollArea={scrollArea}
                    onLoaded={(count) => {
                      setPdfError(null);
                      props.setPdfPageCount(count);
                    }}
                    onFailed={setPdfError}
                  />
                ) : (
                  renderingMessage
                )}
              </div>
            )}
          </div>
        </div>
      </section>
    </div>
  );
}
