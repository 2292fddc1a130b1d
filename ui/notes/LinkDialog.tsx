import { DialogFrame } from "../common/DialogFrame";
import { dialogBackdropClasses } from "../common/layers";
import type { LinksView } from "./useLinks";

const field =
  "mt-1 w-full rounded-lg border border-[var(--tv-border)] px-3 py-2 text-[13px] outline-none focus:ring-2 focus:ring-[#4a7af5]/30";

export function LinkDialog({ links }: { links: LinksView }) {
  const dialog = links.linkDialog;
  if (!dialog) return null;
  return (
    <DialogFrame
      backdropClasses={dialogBackdropClasses}
      labelledBy="tv-link-title"
      onCancel={links.cancelLinkDialog}
      actions={
        <button
          type="button"
          onClick={links.insertLink}
          className="rounded-lg bg-[#4a7af5] px-3 py-2 text-[12px] font-medium text-white hover:bg-[#3d6ad4]"
        >
          Insert
        </button>
      }
    >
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
    </DialogFrame>
  );
}
