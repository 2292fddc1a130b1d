import { DialogFrame } from "../common/DialogFrame";
import { dialogBackdropClasses } from "../common/layers";
import { accentColor } from "./colors";
import type { LabelDialogView } from "./useLabelDialog";

const titleId = "tv-new-label-title";

/** Creates a custom label, or renames, recolours or deletes any label. Keys are left alone. */
export function LabelDialog({ dialog }: { dialog: LabelDialogView }) {
  if (!dialog.labelDialogOpen) return null;
  const editing = dialog.editedLabelKey !== null;
  const color = dialog.labelColorField;
  return (
    <DialogFrame
      backdropClasses={dialogBackdropClasses}
      labelledBy={titleId}
      onCancel={dialog.closeLabelDialog}
      actions={
        <>
          <button
            type="button"
            onClick={dialog.saveLabel}
            className="rounded-lg bg-[#4a7af5] px-3 py-2 text-[12px] font-medium text-white hover:bg-[#3d6ad4]"
          >
            {editing ? "Save label" : "Add label"}
          </button>
          {editing && (
            <button
              type="button"
              onClick={() => dialog.deleteLabel(dialog.editedLabelKey ?? "")}
              className="rounded-lg border border-rose-200 px-3 py-2 text-[12px] font-medium text-rose-700 hover:bg-rose-50"
            >
              Delete label
            </button>
          )}
        </>
      }
    >
      <div id={titleId} className="mb-3 text-[14px] font-semibold text-[#1a1a1a]">
        {editing ? "Edit label" : "New label"}
      </div>
      <label className="mb-2 block text-[11px] font-medium text-[#6b6b6b]">
        Name
        <input
          autoFocus
          className="mt-1 w-full rounded-lg border border-[var(--tv-border)] px-3 py-2 text-[13px] outline-none focus:ring-2 focus:ring-[#4a7af5]/30"
          placeholder="e.g. Hypothesis"
          value={dialog.labelNameField}
          onChange={(event) => dialog.setLabelNameField(event.target.value)}
        />
      </label>
      {/* not a label element: a press on its text would open the picker */}
      <div className="mb-4 block text-[11px] font-medium text-[#6b6b6b]">
        Color
        <div className="mt-1 flex items-center gap-2">
          <input
            type="color"
            aria-label="Color"
            className="h-9 w-12 cursor-pointer rounded border border-[var(--tv-border)] bg-white"
            value={color.length === 7 ? color : accentColor}
            onChange={(event) => dialog.setLabelColorField(event.target.value)}
          />
          <input
            className="min-w-0 flex-1 rounded-lg border border-[var(--tv-border)] px-3 py-2 font-mono text-[12px] outline-none focus:ring-2 focus:ring-[#4a7af5]/30"
            placeholder={accentColor}
            aria-label="Color text"
            value={color}
            onChange={(event) => dialog.setLabelColorField(event.target.value)}
          />
        </div>
      </div>
    </DialogFrame>
  );
}
