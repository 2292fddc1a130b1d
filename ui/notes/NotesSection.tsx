import { EllipsisVertical } from "lucide-react";
import {
  memo,
  useCallback,
  useMemo,
  useRef,
  useState,
  type FocusEvent,
  type MouseEvent,
} from "react";
import type { Note } from "../workspace/record";
import { mergeClasses } from "../common/mergeClasses";
import { noteSorter } from "./noteOrder";
import { useFrameLate } from "./useFrameLate";
import { localDateTime } from "./text";
import type { NotesView } from "./useNotes";
import { useVisibleRows } from "./useVisibleRows";

interface NoteEntryProps {
  note: Note;
  current: boolean;
  selectNote: NotesView["selectNote"];
  openNoteMenu: NotesView["openNoteMenu"];
  /** A primary-button press on the entry's main button. */
  onPress(id: string): void;
  onFocusWithin(id: string): void;
}

/** Drawn again only when its note changes, so a keystroke redraws one entry. */
const NoteEntry = memo(function NoteEntry({
  note,
  current,
  selectNote,
  openNoteMenu,
  onPress,
  onFocusWithin,
}: NoteEntryProps) {
  return (
    <div
      onFocus={() => onFocusWithin(note.id)}
      className={mergeClasses(
        "flex items-start gap-1 rounded-lg pl-2.5 pr-1 py-1.5 transition-colors",
        current ? "bg-[#e2e2df]" : "hover:bg-[#eaeae8]/70",
      )}
    >
      <button
        type="button"
        onMouseDown={(event) => event.button === 0 && onPress(note.id)}
        // A pointer's click is taken at the release over the list; this is the keyboard's.
        onClick={(event) => event.detail === 0 && selectNote(note.id)}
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

/** The list's height once laid out with many notes: its class caps it at 35% of the window's. */
const listHeightGuess = () => window.innerHeight * 0.35;

/** Stands for entries not drawn; not a `div`, so it is never taken for an entry. */
function Spacer({ height }: { height: number }) {
  return <span aria-hidden="true" style={{ display: "block", height }} />;
}

/**
 * The sidebar's notes: "+ New" and one entry per note, newest first; only the entries in and near
 * the list's view are drawn.
 *
 * A press on an entry opens that note at the release over the list, wherever the entries have
 * moved meanwhile: the editor's save on blur, between the press and the release, can move the
 * open note to the top, and a click would then fall between two entries.
 */
export function NotesSection({
  notes,
  storedNotes,
  currentId,
}: {
  notes: NotesView;
  /** The workspace's notes in storage order. */
  storedNotes: readonly unknown[] | undefined;
  currentId: string | undefined;
}) {
  // The sorter carries its order from one change to the next, so a keystroke does not sort the notes.
  const [sortedOf] = useState(noteSorter);
  const notesNow = useMemo(() => sortedOf(storedNotes ?? []), [sortedOf, storedNotes]);
  // A key's change reaches the list a frame after the editor's own: moving an entry and its new
  // date then costs a frame of its own, not a share of the key's. Notes added or removed show at once.
  const notesLate = useFrameLate(notesNow);
  const sortedNotes = notesLate.length === notesNow.length ? notesLate : notesNow;
  const { selectNote } = notes;
  const list = useRef<HTMLDivElement | null>(null);
  // The entry holding the focus stays drawn when it scrolls out of view.
  const [focusedId, setFocusedId] = useState<string | null>(null);
  const focusedRow = useMemo(
    () => (focusedId === null ? -1 : sortedNotes.findIndex((note) => note.id === focusedId)),
    [sortedNotes, focusedId],
  );
  const focusLeft = useCallback((event: FocusEvent) => {
    if (!list.current?.contains(event.relatedTarget as Node | null)) setFocusedId(null);
  }, []);
  // The open note is in view at start.
  const [startRow] = useState(() => sortedNotes.findIndex((note) => note.id === currentId));
  const rows = useVisibleRows(
    list,
    "div",
    sortedNotes.length,
    focusedRow,
    startRow,
    listHeightGuess,
  );
  const pressed = useRef<string | null>(null);
  const onPress = useCallback((id: string) => {
    pressed.current = id;
    // A release anywhere else forgets the press, after the list has seen its own releases.
    window.addEventListener("mouseup", () => (pressed.current = null), { once: true });
  }, []);
  const openPressed = useCallback(
    (event: MouseEvent) => {
      const id = pressed.current;
      pressed.current = null;
      if (event.button === 0 && id !== null) selectNote(id);
    },
    [selectNote],
  );
  const { openNoteMenu } = notes;
  const items = rows.items.map((item) => {
    if (!("row" in item)) return <Spacer key={`gap-${item.first}`} height={item.height} />;
    const note = sortedNotes[item.row];
    return (
      <NoteEntry
        key={typeof note.id === "string" ? note.id : `unnamed-${item.row}`}
        note={note}
        current={note.id === currentId}
        selectNote={selectNote}
        openNoteMenu={openNoteMenu}
        onPress={onPress}
        onFocusWithin={setFocusedId}
      />
    );
  });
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
      <div
        ref={list}
        onScroll={rows.onScroll}
        onMouseUp={openPressed}
        onBlur={focusLeft}
        className="max-h-[35vh] space-y-0.5 overflow-y-auto"
      >
        {items}
      </div>
    </div>
  );
}
