import { dialogBackdropClasses } from "../common/layers";
import type { LinksView } from "./useLinks";

const field =
  "mt-1 w-full rounded-lg border border-[var(--tv-border)] px-3 py-2 text-[13px] outline-none focus:ring-2 focus:ring-[#4a7af5]/30";

export function LinkDialog({ links }: { links: LinksView }) {
  const dialog = links.linkDialog;
  if (!dialog) return null;
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby="tv-link-title"
      className={dialogBackdropClasses}
      onMouseDown={(event) => event.target === event.currentTarget && links.cancelLinkDialog()}
    >
      <div className="w-full max-w-sm rounded-xl border border-[var(--tv-border)] bg-white p-4 shadow-lg">
        <h2 id="tv-link-title" className="mb-3 text-[14px] font-semibold text-[#1a1a1a]">
          Insert link
        </h2>
        <label className="mb-2 block text-[11px] font-medium text-[#6b6b6b]">
          URL
          <input
            type="url"
            autoFocus
            placeholder="https://…"
            value={dialog.url}
            onChange={(event) => links.setLinkUrlField(event.target.value)}
            className={field}
          />
        </label>
        <label className="mb-4 block text-[11px] font-medium text-[#6b6b6b]">
          Link text (optional — uses selection if empty)
          <input
            type="text"
            placeholder="Visible label"
            value={dialog.text}
            onChange={(event) => links.setLinkTextField(event.target.value)}
            className={field}
          />
        </label>
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={links.cancelLinkDialog}
            className="rounded-lg px-3 py-2 text-[12px] text-[#6b6b6b] hover:bg-[#eaeae8]"
          >
            Cancel
          </button>
          <button
            type="button"
            onClick={links.insertLink}
            className="rounded-lg bg-[#4a7af5] px-3 py-2 text-[12px] font-medium text-white hover:bg-[#3d6ad4]"
          >
            Insert
          </button>
        </div>
      </div>
    </div>
  );
}
