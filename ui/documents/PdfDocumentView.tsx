// The document view: react-pdf's document with its pages drawn only near the visible part.
import "react-pdf/dist/Page/AnnotationLayer.css";
import "react-pdf/dist/Page/TextLayer.css";
import { useCallback, useEffect, useMemo, useState, type ReactNode, type RefObject } from "react";
import { Document, pdfjs } from "react-pdf";
import { errorText } from "../common/errorText";
import { askPdfPassword } from "./pdfPassword";
import { PdfPages } from "./PdfPages";
import { pdfTransportOf } from "./pdfTransport";
import type { StoredPdfBytes } from "./storedPdf";

type PdfDocument = Parameters<NonNullable<Parameters<typeof Document>[0]["onLoadSuccess"]>>[0];

export interface PdfDocumentViewProps {
  file: StoredPdfBytes;
  /** The worker that parses the documents; the panel starts and ends it. */
  workerPort: Worker;
  documentKey: string;
  pageKeyPrefix: string;
  pageCount: number | null;
  pageWidth: number;
  loading: ReactNode;
  /** The box that scrolls the pages. */
  scrollArea: RefObject<HTMLDivElement | null>;
  onLoaded(pageCount: number): void;
  onFailed(message: string): void;
}

const failedWith = (fallback: string, report: (message: string) => void) => (error: unknown) =>
  report(errorText(error, fallback));

export function PdfDocumentView(props: PdfDocumentViewProps) {
  const { onLoaded, onFailed } = props;
  const [pdf, setPdf] = useState<PdfDocument | null>(null);
  // Handed to each document rather than set as the global port, so that a document's tear-down
  // leaves the worker to the next one. The bytes come whole, in order: the worker asks for no
  // ranges of them.
  const options = useMemo(
    () => ({ worker: pdfjs.PDFWorker.fromPort({ port: props.workerPort }), disableRange: true }),
    [props.workerPort],
  );

  // Each showing of the document reads the kept bytes anew through a transport of its own.
  const [file, setFile] = useState<{ range: ReturnType<typeof pdfTransportOf> } | null>(null);
  useEffect(() => {
    const transport = pdfTransportOf(props.file, failedWith("Failed to load PDF file.", onFailed));
    setFile({ range: transport });
    return () => {
      transport.abort();
      setFile(null);
    };
  }, [props.file, onFailed]);

  const loaded = useCallback(
    (document: PdfDocument) => {
      setPdf(document);
      onLoaded(document.numPages);
    },
    [onLoaded],
  );

  // Internal links lead to a page's place, whether or not it is drawn.
  const showPage = useCallback(
    ({ pageNumber }: { pageNumber: number }) =>
      props.scrollArea.current?.querySelector(`[data-page-slot="${pageNumber}"]`)?.scrollIntoView(),
    [props.scrollArea],
  );

  if (file === null) return props.loading;
  return (
    <Document
      key={props.documentKey}
      file={file}
      options={options}
      loading={props.loading}
      onLoadSuccess={loaded}
      onLoadError={failedWith("Failed to load PDF file.", onFailed)}
      onSourceError={failedWith("Invalid PDF data.", onFailed)}
      onPassword={askPdfPassword}
      onItemClick={showPage}
    >
      {pdf && props.pageCount ? (
        <PdfPages
          pdf={pdf}
          pageCount={props.pageCount}
          pageWidth={props.pageWidth}
          pageKeyPrefix={props.pageKeyPrefix}
          scrollArea={props.scrollArea}
        />
      ) : null}
    </Document>
  );
}
