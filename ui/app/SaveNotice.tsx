import { unsavedNotice } from "../workspace/saveMessages";

/**
 * A small notice at the top of the note's column while the newest change is not on disk; it takes
 * room of its own, so it covers nothing.
 */
export function SaveNotice({ failure }: { failure: string | undefined }) {
  if (failure === undefined) return null;
  return (
    <div
      role="status"
      className="save-notice mx-7 mt-3 line-clamp-3 shrink-0 self-center break-words rounded-md border border-[#f0c36d] bg-[#fff8e6] px-3 py-1.5 text-[12px] text-[#7a4b00] shadow-sm"
    >
      {unsavedNotice(failure)}
    </div>
  );
}
