// The PDF viewer and its libraries are a separate chunk, loaded the first time the panel opens.
import { loadOnDemand } from "../shell/core";

export const loadPdfViewer = () => loadOnDemand(() => import("./PdfDocumentView"));
