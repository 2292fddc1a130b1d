// The upload records: which are PDFs, which one is listed, which one is selected.
import { isRecord } from "../common/isRecord";
import type { Upload } from "../workspace/record";
import { newestFirst } from "../workspace/uploadOrder";

/** True when the upload's path or name ends in ".pdf", in any case. */
export function isPdfUpload(upload: Upload | null | undefined): boolean {
  if (!upload) return false;
  const endsInPdf = (text: unknown) =>
    String(text ?? "")
      .toLowerCase()
      .endsWith(".pdf");
  return endsInPdf(upload.path) || endsInPdf(upload.name);
}

/** The stored uploads; a missing value or one that is not an array counts as none. */
export function uploadsOf(stored: unknown): Upload[] {
  return Array.isArray(stored) ? (stored as Upload[]) : [];
}

/** The list the sidebar draws: the newest upload alone. */
export function listedUploads(stored: unknown): Upload[] {
  return newestFirst(uploadsOf(stored))
    .filter(isRecord<Upload>)
    .slice(0, 1);
}

/** The id the selection must hold: the newest upload's, or null when there are none. */
export function selectionFor(stored: unknown): string | null {
  const newest = newestFirst(uploadsOf(stored).filter(isRecord<Upload>))[0];
  return newest?.id ?? null;
}

/** The last piece of a picked path, split at every slash and backslash. */
export function lastPathPiece(path: string): string {
  return path.split(/[\\/]/).pop() ?? "";
}
