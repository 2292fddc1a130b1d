import { EllipsisVertical } from "lucide-react";
import { memo } from "react";
import type { Note } from "../workspace/record";
import { mergeClasses } from "../common/mergeClasses";
import { localDateTime } from "./text";
import type { NotesView } from "./useNotes";

interface NoteEntryProps {
  note: Note;
  current: boolean;
  selectNote: NotesView["selectNote"];
  openNoteMenu: NotesView["openNoteMenu"];
}

/** Drawn again only when its note changes, so a keystroke redraws one entry. */
const NoteEntry = memo(function NoteEntry({
  note,
  current,
  selectNote,
  openNoteMenu,
}: NoteEntryProps) {
  return (
    <div
      className={mergeClasses(
        "flex items-start gap-1 rounded-lg pl-2.5 pr-1 py-1.5 transition-colors",
        current ? "bg-[#e2e2df]" : "hover:bg-[#eaeae8]/70",
      )}
    >
      <button
        type="button"
        onClick={() => selectNote(note.id)}
        className="min-w-0 flex-1 text-left"
      >
        <span className="block truncate text-[12px] font-medium text-[#131313]">
          {(typeof note.title === "string" && note.title) || "Untitled"}
        </span>
        <span className="block text-[10px] text-[#444]">{localDateTime(note.updatedAt)}</span>
      </button>
      <button
        type="button"
        aria-label="Note options"
        onClick={(event) => openNoteMenu(note.id, event)}
        className="mt-0.5 rounded p-1 text-[#666] hover:bg-[#dadad7] hover:text-[#111]"
      >
        <EllipsisVertical size={14} />
      </button>
    </div>
  );
});

/** The sidebar's notes: "+ New" and one entry per note, newest first. */
export function NotesSection({ notes }: { notes: NotesView }) {
  const currentId = notes.currentNote?.id;
  return (
    <div className="mt-2 px-3">
      <div className="mb-2 flex items-center justify-between px-1.5">
        <span className="text-[10px] font-semibold uppercase tracking-[1.2px] text-[#555]">
          Notes
        </span>
        <button
          type="button"
          onClick={notes.createNote}
          className="text-[11px] font-medium text-[#2d5ed6] hover:underline"
        >
          + New
        </button>
      </div>
      <div className="max-h-[35vh] space-y-0.5 overflow-y-auto">
        {notes.sortedNotes.map((note, index) => (
          <NoteEntry
            key={typeof note.id === "string" ? note.id : `unnamed-${index}`}
            note={note}
            current={note.id === currentId}
            selectNote={notes.selectNote}
            openNoteMenu={notes.openNoteMenu}
          />
        ))}
      </div>
    </div>
  );
}
