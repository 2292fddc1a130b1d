// The notes list's lifecycle: create, select, rename, the note menu and the delete dialog.
import {
  useCallback,
  useRef,
  useState,
  type MouseEvent as ReactMouseEvent,
  type MutableRefObject,
} from "react";
import type { WorkspaceView } from "../workspace/useWorkspace";
import { withNoteChanged, withNoteCreated, withNoteDeleted, withNoteSelected } from "./lifecycle";
import { noteMenuPlace, type Place } from "./placement";
import { useDismiss } from "./useDismiss";
import { useStableRecord } from "../common/useStableRecord";

export interface NoteMenuState extends Place {
  noteId: string;
}

export interface NotesListView {
  noteMenu: NoteMenuState | null;
  noteMenuBox: MutableRefObject<HTMLDivElement | null>;
  noteToDelete: string | null;
  createNote(): void;
  selectNote(id: string): void;
  renameNote(text: string): void;
  openNoteMenu(noteId: string, event: ReactMouseEvent<HTMLElement>): void;
  closeNoteMenu(): void;
  askDeleteNote(noteId: string): void;
  cancelDeleteNote(): void;
  deleteNote(): void;
}

export function useNotesList({
  workspace,
  updateWorkspace,
  currentNote,
}: WorkspaceView): NotesListView {
  const [noteMenu, setNoteMenu] = useState<NoteMenuState | null>(null);
  const [noteToDelete, setNoteToDelete] = useState<string | null>(null);
  const noteMenuBox = useRef<HTMLDivElement | null>(null);
  const loaded = workspace !== null;
  const currentId = currentNote?.id;

  const createNote = useCallback(() => {
    if (loaded) updateWorkspace(withNoteCreated);
  }, [loaded, updateWorkspace]);

  const selectNote = useCallback(
    (id: string) => updateWorkspace((latest) => withNoteSelected(latest, id)),
    [updateWorkspace],
  );

  const renameNote = useCallback(
    (title: string) => {
      if (currentId !== undefined)
        updateWorkspace((latest) => withNoteChanged(latest, currentId, { title }));
    },
    [currentId, updateWorkspace],
  );

  const openNoteMenu = useCallback((noteId: string, event: ReactMouseEvent<HTMLElement>) => {
    event.preventDefault();
    event.stopPropagation();
    const button = event.currentTarget.getBoundingClientRect();
    setNoteMenu({ noteId, ...noteMenuPlace(button, window.innerWidth) });
  }, []);

  const closeNoteMenu = useCallback(() => setNoteMenu(null), []);

  const askDeleteNote = useCallback((noteId: string) => {
    setNoteMenu(null);
    setNoteToDelete(noteId);
  }, []);

  const cancelDeleteNote = useCallback(() => setNoteToDelete(null), []);

  const deleteNote = useCallback(() => {
    if (noteToDelete === null) return;
    updateWorkspace((latest) => withNoteDeleted(latest, noteToDelete));
    setNoteToDelete(null);
  }, [noteToDelete, updateWorkspace]);

  useDismiss(noteMenu !== null, {
    isInside: (target) => Boolean(noteMenuBox.current?.contains(target)),
    onDismiss: closeNoteMenu,
  });

  return useStableRecord({
    noteMenu,
    noteMenuBox,
    noteToDelete,
    createNote,
    selectNote,
    renameNote,
    openNoteMenu,
    closeNoteMenu,
    askDeleteNote,
    cancelDeleteNote,
    deleteNote,
  });
}
