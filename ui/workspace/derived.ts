// Values the interface reads from the workspace rather than stores.
import { isRecord } from "../common/isRecord";
import { defaultBuiltinLabels, type Label, type Note, type WorkspaceState } from "./record";

export function findCurrentNote(workspace: WorkspaceState | null): Note | undefined {
  const notes = (workspace?.notes ?? []).filter(isRecord<Note>);
  return notes.find((note) => note.id === workspace?.activeNoteId) ?? notes[0];
}

/** Newest first by `updatedAt`; equal times keep storage order, unreadable times go last. */
export function sortNotes(stored: readonly Note[]): Note[] {
  const notes = stored.filter(isRecord<Note>);
  const time = (note: Note) => {
    const parsed = Date.parse(note.updatedAt);
    return Number.isNaN(parsed) ? -Infinity : parsed;
  };
  return notes.sort((a, b) => {
    const ta = time(a);
    const tb = time(b);
    return ta === tb ? 0 : tb > ta ? 1 : -1;
  });
}

/** The stored built-in labels when there are any, else the defaults. */
export function effectiveLabels(builtinLabels: unknown): readonly Label[] {
  return Array.isArray(builtinLabels) && builtinLabels.length > 0
    ? builtinLabels.filter(isRecord<Label>)
    : defaultBuiltinLabels;
}

/** Of two labels with one id, the later wins. */
export function labelsById(labels: readonly Label[]): Map<string, Label> {
  return new Map(labels.map((label) => [label.id, label]));
}
