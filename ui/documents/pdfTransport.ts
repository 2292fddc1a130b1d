// Stored bytes handed to PDF.js piece by piece: each piece goes on to the worker, so no large copy
// of the file is ever made on the page's thread.
import { pdfjs } from "react-pdf";
import type { StoredPdfBytes } from "./storedPdf";

export type PdfTransport = InstanceType<typeof pdfjs.PDFDataRangeTransport>;

/** A transport for one document; `onFailed` hears of a read that broke off. */
export function pdfTransportOf(
  bytes: StoredPdfBytes,
  onFailed: (error: unknown) => void,
): PdfTransport {
  // The worker takes the file's size from the bytes it is handed; it asks for no ranges.
  const transport = new pdfjs.PDFDataRangeTransport(0, new Uint8Array(0));
  transport.abort = bytes.follow(
    (piece) => transport.onDataProgressiveRead(piece),
    (error) => (error === undefined ? transport.onDataProgressiveDone() : onFailed(error)),
  );
  return transport;
}
