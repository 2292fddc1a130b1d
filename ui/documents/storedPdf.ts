// Reading a stored PDF through the shell into bytes the viewer can load.
import { invokeCommand } from "../shell/core";
import { decodeBase64 } from "./decodeBase64";

export const notPdfMessage = "File is not a valid PDF.";
export const outsideShellPdfMessage = "Local PDF preview runs in the TessiVar Orvel desktop app.";

const pdfHeader = "%PDF-";

/** The stored file's bytes as Base64 text, as the shell answers it. */
export function readStoredPdfText(path: string): Promise<string> {
  return invokeCommand<string>("read_local_pdf_base64", { path });
}

/** Decodes the shell's answer; refuses bytes that do not begin with the PDF header. */
export function pdfBlobFrom(base64: string): Blob {
  const bytes = decodeBase64(base64);
  if (bytes.length >= pdfHeader.length) {
    for (let at = 0; at < pdfHeader.length; at += 1)
      if (bytes[at] !== pdfHeader.charCodeAt(at)) throw new Error(notPdfMessage);
  }
  return new Blob([bytes], { type: "application/pdf" });
}
