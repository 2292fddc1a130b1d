// The two export formats: file extension and the type given to a download.

export type ExportFormat = "doc" | "docx";

export const exportTypes: Record<ExportFormat, string> = {
  doc: "application/msword;charset=utf-8",
  docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
};

/** "docx" for any casing of it; "doc" for everything else. */
export function exportFormat(format: unknown): ExportFormat {
  return String(format).toLowerCase() === "docx" ? "docx" : "doc";
}

/** The .doc file: the Word HTML in UTF-8, without byte-order mark. */
export const docBytes = (wordHtml: string): Uint8Array => new TextEncoder().encode(wordHtml);
