// Values the interface reads from the workspace rather than stores.
import { isRecord } from "../common/isRecord";
import { defaultBuiltinLabels, type Label, type Note, type WorkspaceState } from "./record";

/**
 * The note named by `activeNoteId`, else the first stored record. `hint`, the position where the
 * current note was last found, is looked at first, so a keystroke does not search the notes.
 */
function locateCurrentNote(
  workspace: WorkspaceState | null,
  hint = 0,
): { note: Note; position: number } | undefined {
  const notes: readonly unknown[] = workspace?.notes ?? [];
  const active = workspace?.activeNoteId;
  const hinted = notes[hint];
  if (isRecord<Note>(hinted) && hinted.id === active) return { note: hinted, position: hint };
  let first: { note: Note; position: number } | undefined;
  for (let position = 0; position < notes.length; position += 1) {
    const note = notes[position];
    if (!isRecord<Note>(note)) continue;
    if (note.id === active) return { note, position };
    first ??= { note, position };
  }
  return first;
}

/** The current note, looked for first where it was found the last time. */
export function currentNoteFinder(): (workspace: WorkspaceState | null) => Note | undefined {
  let hint = 0;
  return (workspace) => {
    const found = locateCurrentNote(workspace, hint);
    if (found) hint = found.position;
    return found?.note;
  };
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
