// The upload records: which are PDFs, which one is listed, which one is selected.
import { isRecord } from "../common/isRecord";
import type { Upload } from "../workspace/record";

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

// A missing or empty time counts as the epoch; an unreadable one as well.
function uploadTime(upload: Upload | null): number {
  const parsed = Date.parse(upload?.uploadedAt ?? "");
  return Number.isNaN(parsed) ? 0 : parsed;
}

/** Sorts the array itself, newest first; the sort is stable, so equal times keep their order. */
export function sortNewestFirst(uploads: Upload[]): Upload[] {
  return uploads.sort((a, b) => uploadTime(b) - uploadTime(a));
}

/** The list the sidebar draws: the newest upload alone. Orders the stored array in place. */
export function listedUploads(stored: unknown): Upload[] {
  return sortNewestFirst(uploadsOf(stored))
    .filter(isRecord<Upload>)
    .slice(0, 1);
}

/** The id the selection must hold: the newest upload's, or null when there are none. */
export function selectionFor(stored: unknown): string | null {
  const newest = sortNewestFirst(uploadsOf(stored).filter(isRecord<Upload>))[0];
  return newest?.id ?? null;
}

/** The last piece of a picked path, split at every slash and backslash. */
export function lastPathPiece(path: string): string {
  return path.split(/[\\/]/).pop() ?? "";
}
