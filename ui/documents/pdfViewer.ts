// The PDF viewer and its libraries are a separate chunk, loaded the first time the panel opens.
// PDF.js's worker starts at the same moment, so it boots while the chunk loads and the file is
// read, and it then parses every document the page shows.
import workerUrl from "pdfjs-dist/build/pdf.worker.min.mjs?url";
import { loadOnDemand } from "../shell/core";

let worker: Worker | undefined;

/** The page's one PDF.js worker, started on the first call. */
export function pdfWorkerPort(): Worker {
  worker ??= new Worker(workerUrl, { type: "module" });
  return worker;
}

export const loadPdfViewer = () => {
  pdfWorkerPort();
  return loadOnDemand(() => import("./PdfDocumentView"));
};
