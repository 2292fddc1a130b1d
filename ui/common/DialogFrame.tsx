import type { ReactNode } from "react";

const cancelClasses = "rounded-lg px-3 py-2 text-[12px] text-[#6b6b6b] hover:bg-[#eaeae8]";

interface DialogFrameProps {
  /** The backdrop's classes, which set the dialog's layer. */
  backdropClasses: string;
  labelledBy?: string;
  /** Called by "Cancel" and by a press on the backdrop itself, outside the box. */
  onCancel(): void;
  /** Classes of "Cancel", where they differ from the usual ones. */
  cancelButtonClasses?: string;
  /** The buttons after "Cancel". */
  actions: ReactNode;
  children: ReactNode;
}

/** A modal dialog: the full-window backdrop, the white box centred on it, and its button row. */
export function DialogFrame(props: DialogFrameProps) {
  const { backdropClasses, labelledBy, onCancel, actions, children } = props;
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby={labelledBy}
      className={backdropClasses}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onCancel();
      }}
    >
      <div className="w-full max-w-sm rounded-xl border border-[var(--tv-border)] bg-white p-4 shadow-lg">
        {children}
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={onCancel}
            className={props.cancelButtonClasses ?? cancelClasses}
          >
            Cancel
          </button>
          {actions}
        </div>
      </div>
    </div>
  );
}
