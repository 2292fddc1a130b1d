import type { NotesView } from "./useNotes";

export function NoteMenu({ notes }: { notes: NotesView }) {
  const menu = notes.noteMenu;
  if (!menu) return null;
  return (
    <div
      ref={notes.noteMenuBox}
      className="fixed z-[125] w-[180px] rounded-lg border border-[var(--tv-border)] bg-white p-1.5 shadow-lg"
      style={{ left: menu.left, top: menu.top }}
    >
      <button
        type="button"
        onClick={() => notes.askDeleteNote(menu.noteId)}
        className="w-full rounded-md border border-rose-200 px-2 py-1.5 text-left text-[11px] font-medium text-rose-700 hover:bg-rose-50"
      >
        Delete note
      </button>
    </div>
  );
}
