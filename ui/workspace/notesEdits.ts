// Notes arrays made from another by giving the notes of one id new records. Each is noted with the
// array it was made from and the places of those notes, so that the next change of the same note
// and the notes list's order find them without reading the other notes.
import { isRecord } from "../common/isRecord";
import type { Note } from "./record";

export interface NotesEdit {
  base: readonly unknown[];
  id: string;
  /** Where the notes of `id` stand, in `base` and in the array made from it. */
  positions: readonly number[];
}

const edits = new WeakMap<readonly unknown[], NotesEdit>();

/** How `notes` was made, when `withNotesReplaced` made it. */
export const editOf = (notes: readonly unknown[]): NotesEdit | undefined => edits.get(notes);

function positionsOf(notes: readonly unknown[], id: string): readonly number[] {
  // A stored record may have no id: an edit noted for one never stands for another id.
  const made = edits.get(notes);
  if (made !== undefined && made.id === id) return made.positions;
  const positions: number[] = [];
  for (let at = 0; at < notes.length; at += 1) {
    const note = notes[at];
    if (isRecord<Note>(note) && note.id === id) positions.push(at);
  }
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
