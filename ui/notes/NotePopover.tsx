import type { MouseEvent as ReactMouseEvent, ReactNode } from "react";
import type { LinksView } from "./useLinks";
import type { PopoverView } from "./usePopover";

const keepEditorSelection = (event: ReactMouseEvent) => event.preventDefault();

const linkButton =
  "w-full rounded-md border border-[var(--tv-border)] px-2 py-1 text-left text-[11px] font-medium text-[#222] hover:bg-[#f3f3f2]";

const removeButton =
  "w-full rounded-md border border-rose-200 px-2 py-1 text-left text-[11px] font-medium text-rose-700 hover:bg-rose-50";

function LinkForm({ links }: { links: LinksView }) {
  const actions = [
    ["Open link", links.openLink, linkButton],
    ["Edit link", links.editLink, linkButton],
    ["Remove link (keep text)", links.removeLink, removeButton],
  ] as const;
  return (
    <div className="space-y-1">
      {actions.map(([text, action, classes]) => (
        <button
          key={text}
          type="button"
          onMouseDown={keepEditorSelection}
          onClick={action}
          className={classes}
        >
          {text}
        </button>
      ))}
    </div>
  );
}

export interface NotePopoverProps {
  popover: PopoverView;
  links: LinksView;
  /** The label form, drawn while the popover is of kind label. */
  labelForm?: ReactNode;
}

/** The floating menu on a link or a label span. */
export function NotePopover({ popover, links, labelForm }: NotePopoverProps) {
  const open = popover.popover;
  if (!open) return null;
  return (
    <div
      ref={popover.popoverBox}
      className="fixed z-[120] w-[280px] rounded-xl border border-[var(--tv-border)] bg-white p-2 shadow-xl"
      style={{ left: open.left, top: open.top }}
    >
      {open.type === "link" ? <LinkForm links={links} /> : labelForm}
    </div>
  );
}
