// The order of the stored uploads: newest first, as the sidebar lists them.
import type { Upload } from "./record";

// A missing, empty or unreadable time counts as the epoch.
function uploadTime(upload: unknown): number {
  const parsed = Date.parse((upload as Partial<Upload> | null)?.uploadedAt ?? "");
  return Number.isNaN(parsed) ? 0 : parsed;
}

const newerFirst = (a: unknown, b: unknown) => uploadTime(b) - uploadTime(a);

/**
 * The uploads newest first: the array itself when it is in that order already, else a sorted
 * copy. The sort is stable, so equal times keep their order.
 */
export function newestFirst<T>(uploads: readonly T[]): T[] {
  const ordered = uploads.every(
    (upload, at) => at === 0 || newerFirst(uploads[at - 1], upload) <= 0,
  );
  return ordered ? (uploads as T[]) : uploads.slice().sort(newerFirst);
}
