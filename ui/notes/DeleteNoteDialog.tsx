import { topDialogBackdropClasses } from "../common/layers";
import type { NotesView } from "./useNotes";

export function DeleteNoteDialog({ notes }: { notes: NotesView }) {
  if (notes.noteToDelete === null) return null;
  return (
    <div
      role="dialog"
      aria-modal="true"
      className={topDialogBackdropClasses}
      onMouseDown={(event) => event.target === event.currentTarget && notes.cancelDeleteNote()}
    >
      <div className="w-full max-w-sm rounded-xl border border-[var(--tv-border)] bg-white p-4 shadow-lg">
        <h2 className="mb-2 text-[14px] font-semibold text-[#1a1a1a]">Delete note?</h2>
        <p className="mb-4 text-[12px] text-[#444]">
          Are you sure you want to delete this note? This action cannot be undone.
        </p>
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={notes.cancelDeleteNote}
            className="rounded-lg px-3 py-2 text-[12px] text-[#666] hover:bg-[#eaeae8]"
          >
            Cancel
          </button>
          <button
            type="button"
            onClick={notes.deleteNote}
            className="rounded-lg bg-rose-600 px-3 py-2 text-[12px] font-medium text-white hover:bg-rose-700"
          >
            Yes, delete
          </button>
        </div>
      </div>
    </div>
  );
}
