// Reading a stored PDF through the shell into bytes the viewer can load.
import { invokeCommandForBlob } from "../shell/core";

export const notPdfMessage = "File is not a valid PDF.";
export const outsideShellPdfMessage = "Local PDF preview runs in the TessiVar Orvel desktop app.";

const pdfHeader = "%PDF-";

/**
 * The stored file's bytes, under the same checks as `read_local_pdf_base64`, but answered as
 * they are: a large file then never passes through a text or a decoder on the page's thread.
 */
export function readStoredPdf(path: string): Promise<Blob> {
  return invokeCommandForBlob("read_local_pdf_bytes", { path });
}

/** The bytes typed as a PDF; refuses five or more bytes that do not begin with the PDF header. */
export async function pdfBlobFrom(bytes: Blob): Promise<Blob> {
  if (bytes.size >= pdfHeader.length) {
    const head = new Uint8Array(await bytes.slice(0, pdfHeader.length).arrayBuffer());
    for (let at = 0; at < pdfHeader.length; at += 1)
      if (head[at] !== pdfHeader.charCodeAt(at)) throw new Error(notPdfMessage);
  }
  return new Blob([bytes], { type: "application/pdf" });
}
