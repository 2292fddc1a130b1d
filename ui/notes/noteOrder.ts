// The notes list's order, newest `updatedAt` first, equal times in storage order, unreadable
// times last. Kept from one notes array to the next: when a few notes were replaced in place (a
// keystroke, a rename, a save), only those move, so no note is parsed or sorted again.
import { isRecord } from "../common/isRecord";
import { editOf } from "./notesEdits";
import type { Note } from "../workspace/record";

/** The sorted records of one stored notes array. */
interface NoteOrder {
  stored: readonly unknown[];
  sorted: Note[];
}

// Beyond this many replaced notes a full sort is as quick as moving them one by one.
const maxMovedNotes = 32;

const times = new WeakMap<Note, number>();

/** `updatedAt` as a point in time, -Infinity when it does not read as one; parsed once per record. */
function timeOf(note: Note): number {
  let time = times.get(note);
  if (time === undefined) {
    const parsed = Date.parse(note.updatedAt);
    time = Number.isNaN(parsed) ? -Infinity : parsed;
    times.set(note, time);
  }
  return time;
}

function sortedOrder(stored: readonly unknown[]): NoteOrder {
  const entries: { note: Note; time: number; position: number }[] = [];
  stored.forEach((note, position) => {
    if (isRecord<Note>(note)) entries.push({ note, time: timeOf(note), position });
  });
  entries.sort((a, b) => b.time - a.time || a.position - b.position || 0);
  return { stored, sorted: entries.map((entry) => entry.note) };
}

/** The first index in `sorted` whose time is not newer than `time`. */
function firstNotNewer(sorted: readonly Note[], time: number): number {
  let low = 0;
  let high = sorted.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (timeOf(sorted[middle]) > time) low = middle + 1;
    else high = middle;
  }
  return low;
}

function remove(sorted: Note[], note: Note) {
  for (let at = firstNotNewer(sorted, timeOf(note)); at < sorted.length; at += 1)
    if (sorted[at] === note) {
      sorted.splice(at, 1);
      return;
    }
}

/** Places the note stored at `position` after the notes newer than it and the equal ones before it. */
function insert(sorted: Note[], stored: readonly unknown[], note: Note, position: number) {
  const time = timeOf(note);
  let at = firstNotNewer(sorted, time);
  while (at < sorted.length && timeOf(sorted[at]) === time && stored.indexOf(sorted[at]) < position)
    at += 1;
  sorted.splice(at, 0, note);
}

/** The places where `stored` holds other elements than `base`, or null beyond `maxMovedNotes`. */
function replacedPositions(
  base: readonly unknown[],
  stored: readonly unknown[],
): readonly number[] | null {
  const edit = editOf(stored);
  if (edit?.base === base) return edit.positions.length > maxMovedNotes ? null : edit.positions;
  const replaced: number[] = [];
  for (let position = 0; position < stored.length; position += 1)
    if (stored[position] !== base[position]) {
      replaced.push(position);
      if (replaced.length > maxMovedNotes) return null;
    }
  return replaced;
}

/** The order of `stored`, moving only the notes replaced since `previous` where that is all. */
function nextOrder(previous: NoteOrder | null, stored: readonly unknown[]): NoteOrder {
  if (previous === null || previous.stored.length !== stored.length) return sortedOrder(stored);
  if (previous.stored === stored) return previous;
  const replaced = replacedPositions(previous.stored, stored);
  if (replaced === null) return sortedOrder(stored);
  const sorted = previous.sorted.slice();
  for (const position of replaced) {
    const old = previous.stored[position];
    if (isRecord<Note>(old)) remove(sorted, old);
  }
  for (const position of replaced) {
    const note = stored[position];
    if (isRecord<Note>(note)) insert(sorted, stored, note, position);
  }
  return { stored, sorted };
}

/** A function from the stored notes to their order that carries its last order to the next call. */
export function noteSorter(): (stored: readonly unknown[]) => Note[] {
  let order: NoteOrder | null = null;
  return (stored) => {
    order = nextOrder(order, stored);
    return order.sorted;
  };
}
