// The editing engine: the editor element, its body load, saves, selection keeping, Enter and
// formatting.
import {
  useCallback,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
  type MutableRefObject,
} from "react";
import { useLatest } from "../common/useLatest";
import type { WorkspaceView } from "../workspace/useWorkspace";
import { emptyBody, withFontSizeChanged, withNoteChanged } from "./lifecycle";
import { loadBody } from "./bodyLoad";
import { createEditorBody } from "./editorBody";
import { bodyNodes, serialiseBody } from "./serialise";
import {
  caretAtEnd,
  placeCaretAfter,
  runEditingCommand,
  selectionInside,
  type EditorSelection,
} from "./selection";
import { useStableRecord } from "../common/useStableRecord";

/** What other subsystems use of the editor. */
export interface EditorApi {
  editorRef: MutableRefObject<HTMLDivElement | null>;
  saveNoteBody(): void;
  /** The body's nodes, those still to enter the editor included; null without an editor. */
  bodyNodes(): readonly Node[] | null;
  currentSelection(): EditorSelection | null;
  saveSelection(): void;
  /** False only without an editor or a selection object. */
  restoreSelection(): boolean;
  /** The kept range, if any. */
  savedRange(): Range | null;
  clearSavedSelection(): void;
  placeCaretAfter(node: Node | null, selection: Selection | null): void;
}

export interface NoteEditorView {
  editor: EditorApi;
  applyFormat(command: "bold" | "italic" | "underline"): void;
  changeFontSize(delta: number): void;
  onEditorKeyDown(event: ReactKeyboardEvent<HTMLDivElement>): void;
}

export function useNoteEditor({
  workspace,
  updateWorkspace,
  currentNote,
}: WorkspaceView): NoteEditorView {
  const editorRef = useRef<HTMLDivElement | null>(null);
  const [body] = useState(createEditorBody);
  const keptRange = useRef<Range | null>(null);
  const shownNoteId = useLatest(currentNote?.id);

  const saveNoteBody = useCallback(() => {
    const element = editorRef.current;
    const id = shownNoteId.current;
    if (!element || id === undefined) return;
    const made = serialiseBody(body, element);
    updateWorkspace((latest) => withNoteChanged(latest, id, { bodyHtml: made.text }), {
      noteId: id,
      ...made,
    });
  }, [updateWorkspace, shownNoteId, body]);

  const currentBodyNodes = useCallback(
    () => editorRef.current && bodyNodes(body, editorRef.current),
    [body],
  );

  const currentSelection = useCallback(() => selectionInside(editorRef.current), []);

  const saveSelection = useCallback(() => {
    keptRange.current = selectionInside(editorRef.current)?.range.cloneRange() ?? null;
  }, []);

  const restoreSelection = useCallback(() => {
    const element = editorRef.current;
    const selection = window.getSelection();
    if (!element || !selection) return false;
    element.focus();
    selection.removeAllRanges();
    const range = keptRange.current;
    if (range) {
      try {
        selection.addRange(range);
      } catch {
        // refused: the caret goes to the end below
      }
    }
    if (selection.rangeCount === 0) caretAtEnd(element, selection);
    return true;
  }, []);

  const savedRange = useCallback(() => keptRange.current, []);
  const clearSavedSelection = useCallback(() => {
    keptRange.current = null;
  }, []);

  // The body is loaded only when the shown note changes, so saves never disturb the caret. An
  // editor created anew has no note id, so the body goes into it.
  const loaded = workspace !== null;
  useLayoutEffect(() => {
    const element = editorRef.current;
    if (!loaded || !element || !currentNote || element.dataset.noteId === currentNote.id) return;
    const html =
      typeof currentNote.bodyHtml === "string" && currentNote.bodyHtml
        ? currentNote.bodyHtml
        : emptyBody;
    loadBody(body, element, html);
    element.dataset.noteId = currentNote.id;
    // A note picked from the list leaves the focus there, yet the web view types into a selection
    // left in the editor, which the new body has put before its first paragraph.
    if (document.activeElement !== element) selectionInside(element)?.selection.removeAllRanges();
  });

  const applyFormat = useCallback(
    (command: "bold" | "italic" | "underline") => {
      editorRef.current?.focus();
      runEditingCommand(command);
      saveNoteBody();
    },
    [saveNoteBody],
  );

  const changeFontSize = useCallback(
    (delta: number) => updateWorkspace((latest) => withFontSizeChanged(latest, delta)),
    [updateWorkspace],
  );

  const onEditorKeyDown = useCallback(
    (event: ReactKeyboardEvent<HTMLDivElement>) => {
      if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
      event.preventDefault();
      const current = selectionInside(editorRef.current);
      if (current) {
        const lineBreak = document.createElement("br");
        const start = current.range.cloneRange();
        start.collapse(true);
        start.insertNode(lineBreak);
        placeCaretAfter(lineBreak, current.selection);
      } else {
        runEditingCommand("insertLineBreak");
      }
      saveNoteBody();
    },
    [saveNoteBody],
  );

  const editor = useStableRecord<EditorApi>({
    editorRef,
    saveNoteBody,
    bodyNodes: currentBodyNodes,
    currentSelection,
    saveSelection,
    restoreSelection,
    savedRange,
    clearSavedSelection,
    placeCaretAfter,
  });

  return useStableRecord({ editor, applyFormat, changeFontSize, onEditorKeyDown });
}
