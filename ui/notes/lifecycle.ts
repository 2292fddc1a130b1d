// The notes' changes to the workspace, each a function from the latest state to the next.
import { isRecord } from "../common/isRecord";
import { makeId, timeStamp } from "../workspace/ids";
import { positionsOf, withNotesReplaced } from "./notesEdits";
import {
  defaultEditorFontSize,
  maxEditorFontSize,
  minEditorFontSize,
  type Note,
  type WorkspaceState,
} from "../workspace/record";

export const newNoteTitle = "Untitled note";
export const emptyBody = "<p></p>";

const storedNotes = (workspace: WorkspaceState): Note[] =>
  Array.isArray(workspace.notes) ? workspace.notes : [];

// Stored elements that are not records are kept but never read.
const isNoteWithId = (note: unknown, id: string): boolean => isRecord<Note>(note) && note.id === id;

export function withNoteCreated(workspace: WorkspaceState): WorkspaceState {
  const now = timeStamp();
  const note: Note = {
    id: makeId("note"),
    notebookId: workspace.activeNotebookId || (workspace.notebooks?.[0]?.id ?? ""),
    title: newNoteTitle,
    bodyHtml: emptyBody,
    createdAt: now,
    updatedAt: now,
  };
  return { ...workspace, notes: [...storedNotes(workspace), note], activeNoteId: note.id };
}

/** Notes where the note stands, so that the first keystroke into it finds it without a search. */
export function withNoteSelected(workspace: WorkspaceState, id: string): WorkspaceState {
  const notes = storedNotes(workspace);
  const [position] = positionsOf(notes, id);
  const note = position === undefined ? undefined : notes[position];
  return {
    ...workspace,
    activeNoteId: id,
    activeNotebookId: note?.notebookId || workspace.activeNotebookId,
  };
}

/** Copies the note of that id with the fields given, its `updatedAt` set to now. */
export function withNoteChanged(
  workspace: WorkspaceState,
  id: string,
  fields: Partial<Pick<Note, "title" | "bodyHtml">>,
): WorkspaceState {
  const updatedAt = timeStamp();
  return {
    ...workspace,
    notes: withNotesReplaced(storedNotes(workspace), id, (note) => ({
      ...note,
      ...fields,
      updatedAt,
    })),
  };
}

/** Removes the note; the active note stays when it remains, else the first remaining one. */
export function withNoteDeleted(workspace: WorkspaceState, id: string): WorkspaceState {
  const notes = storedNotes(workspace).filter((note) => !isNoteWithId(note, id));
  const records = notes.filter(isRecord<Note>);
  const active = records.find((note) => note.id === workspace.activeNoteId) ?? records[0];
  return {
    ...workspace,
    notes,
    activeNoteId: active ? active.id : null,
    activeNotebookId: active?.notebookId || workspace.activeNotebookId,
  };
}

export function withFontSizeChanged(workspace: WorkspaceState, delta: number): WorkspaceState {
  const stored = workspace.editorFontSize;
  const current =
    typeof stored === "number" && Number.isFinite(stored) ? stored : defaultEditorFontSize;
  const editorFontSize = Math.max(minEditorFontSize, Math.min(maxEditorFontSize, current + delta));
  return { ...workspace, editorFontSize };
}
