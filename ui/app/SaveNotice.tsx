import { unsavedNotice } from "../workspace/saveMessages";

/**
 * A small notice over the top of the centre column while the newest change is not on disk; clicks
 * pass through it to what lies below.
 */
export function SaveNotice({ failure }: { failure: string | undefined }) {
  if (failure === undefined) return null;
  return (
    <div
      role="status"
      className="save-notice pointer-events-none absolute left-1/2 top-3 z-40 line-clamp-3 w-max max-w-[80%] -translate-x-1/2 break-words rounded-md border border-[#f0c36d] bg-[#fff8e6] px-3 py-1.5 text-[12px] text-[#7a4b00] shadow-sm"
    >
      {unsavedNotice(failure)}
    </div>
  );
}
