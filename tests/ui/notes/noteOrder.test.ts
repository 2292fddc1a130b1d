import { describe, expect, it } from "vitest";
import { noteSorter } from "../../../ui/notes/noteOrder";
import { withNotesReplaced } from "../../../ui/notes/notesEdits";
import type { Note } from "../../../ui/workspace/record";

const note = (id: string, updatedAt: string): Note => ({
  id,
  notebookId: "nb",
  title: id,
  bodyHtml: "<p></p>",
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt,
});

// The list's order written out plainly: a stable sort on the parsed times.
const plainOrder = (stored: readonly unknown[]) =>
  stored
    .filter((value): value is Note => typeof value === "object" && value !== null)
    .map((value) => ({ value, time: Date.parse(value.updatedAt) }))
    .map(({ value, time }) => ({ value, time: Number.isNaN(time) ? -Infinity : time }))
    .sort((a, b) => (a.time === b.time ? 0 : b.time > a.time ? 1 : -1))
    .map(({ value }) => value.id);

// A few distinct times, so that equal times are common, and some that are no time at all.
const times = [
  "2026-02-01T00:00:00.000Z",
  "2026-03-01T00:00:00.000Z",
  "2026-03-01T00:00:00.000Z",
  "2026-04-01T10:00:00.000Z",
  "not a time",
  "",
];

describe("the notes list's order carried from change to change", () => {
  it("matches a fresh sort after every kind of change", () => {
    let seed = 7;
    const random = (below: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % below;
    };
    const sorted = noteSorter();
    let notes: unknown[] = Array.from({ length: 60 }, (_, i) => note(`n${i}`, times[i % 6]));
    let created = 60;
    for (let step = 0; step < 400; step += 1) {
      const at = random(notes.length);
      const kind = random(10);
      const old = notes[at];
      if (kind < 3 && typeof old === "object" && old !== null) {
        // a keystroke: every note of one id (there may be more than one) with a new time
        const updatedAt = times[random(times.length)];
        notes = withNotesReplaced(notes as Note[], (old as Note).id, (n) => ({ ...n, updatedAt }));
        expect(sorted(notes).map((n) => n.id)).toEqual(plainOrder(notes));
        continue;
      }
      notes = notes.slice();
      if (kind < 6) {
        // a keystroke or a rename: one note replaced in place with another time
        const old = notes[at] as Note;
        notes[at] = { ...old, updatedAt: times[random(times.length)] };
      } else if (kind === 6) notes.push(note(`n${created++}`, times[random(times.length)]));
      else if (kind === 7 && notes.length > 1) notes.splice(at, 1);
      else if (kind === 8) notes[at] = random(2) === 0 ? null : 7;
      else
        for (let i = 0; i < 40; i += 1)
          notes[random(notes.length)] = note(`m${step}-${i}`, times[random(times.length)]);
      expect(sorted(notes).map((n) => n.id)).toEqual(plainOrder(notes));
    }
  });

  it("gives the same array for the same stored notes", () => {
    const sorted = noteSorter();
    const notes = [note("a", times[0]), note("b", times[1])];
    expect(sorted(notes)).toBe(sorted(notes));
  });
});
