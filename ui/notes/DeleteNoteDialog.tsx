import { DialogFrame } from "../common/DialogFrame";
import { topDialogBackdropClasses } from "../common/layers";
import type { NotesView } from "./useNotes";

export function DeleteNoteDialog({ notes }: { notes: NotesView }) {
  if (notes.noteToDelete === null) return null;
  return (
    <DialogFrame
      backdropClasses={topDialogBackdropClasses}
      onCancel={notes.cancelDeleteNote}
      cancelButtonClasses="rounded-lg px-3 py-2 text-[12px] text-[#666] hover:bg-[#eaeae8]"
      actions={
        <button
          type="button"
          onClick={notes.deleteNote}
          className="rounded-lg bg-rose-600 px-3 py-2 text-[12px] font-medium text-white hover:bg-rose-700"
        >
          Yes, delete
        </button>
      }
    >
      <h2 className="mb-2 text-[14px] font-semibold text-[#1a1a1a]">Delete note?</h2>
      <p className="mb-4 text-[12px] text-[#444]">
        Are you sure you want to delete this note? This action cannot be undone.
      </p>
    </DialogFrame>
  );
}
