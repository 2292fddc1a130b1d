// The PDF viewer and its libraries are a separate chunk, loaded the first time the panel opens.
import workerUrl from "pdfjs-dist/build/pdf.worker.min.mjs?url";
import { loadOnDemand } from "../shell/core";

export const loadPdfViewer = () => loadOnDemand(() => import("./PdfDocumentView"));

/**
 * A PDF.js worker for the panel's documents. Started as the panel opens, it boots while the chunk
 * loads and the file is read; it serves every document shown until the panel closes.
 */
export const startPdfWorker = () => new Worker(workerUrl, { type: "module" });
