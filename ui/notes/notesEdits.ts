// Notes arrays made from another by giving the notes of one id new records. Each is noted with the
// array it was made from and the places of those notes, so that the next change of the same note
// and the notes list's order find them without reading the other notes. The places of the note
// last selected are noted too, so that the first change after the selection finds it as well.
import { isRecord } from "../common/isRecord";
import type { Note } from "../workspace/record";

interface Places {
  id: string;
  /** Where the notes of `id` stand. */
  positions: readonly number[];
}

export interface NotesEdit extends Places {
  /** The array the edit was made from; the notes of `id` stand at the same places in it. */
  base: readonly unknown[];
}

const edits = new WeakMap<readonly unknown[], NotesEdit>();
const selected = new WeakMap<readonly unknown[], Places>();

/** How `notes` was made, when `withNotesReplaced` made it. */
export const editOf = (notes: readonly unknown[]): NotesEdit | undefined => edits.get(notes);

/** The places in `notes` of the records whose id is `id`, in order; noted for the next call. */
export function positionsOf(notes: readonly unknown[], id: string): readonly number[] {
  // A stored record may have no id: places noted for one never stand for another id.
  for (const known of [edits.get(notes), selected.get(notes)])
    if (known !== undefined && known.id === id) return known.positions;
  const positions: number[] = [];
  for (let at = 0; at < notes.length; at += 1) {
    const note = notes[at];
    if (isRecord<Note>(note) && note.id === id) positions.push(at);
  }
  selected.set(notes, { id, positions });
  return positions;
}

/**
 * A copy of `notes` with each note of that id replaced by `change` of it, which keeps the id;
 * elements that are not records stay.
 */
export function withNotesReplaced(
  notes: readonly Note[],
  id: string,
  change: (note: Note) => Note,
): Note[] {
  const positions = positionsOf(notes, id);
  const next = notes.slice();
  for (const at of positions) next[at] = change(notes[at]);
  edits.set(next, { base: notes, id, positions });
  return next;
}
