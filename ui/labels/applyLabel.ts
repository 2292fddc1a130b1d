// Wrapping the editor's selection in a new label span.
import type { EditorSelection } from "../notes/selection";

/**
 * Moves the selected content (partly selected elements split as range extraction splits them)
 * into the span, puts the span where the range starts and a collapsed caret right after it. Should
 * that fail, the fallback markup replaces the selection through the editing command instead.
 */
export function wrapSelection(
  { selection, range }: EditorSelection,
  span: HTMLElement,
  insertFallback: () => void,
): void {
  try {
    span.append(range.extractContents());
    range.insertNode(span);
    const caret = document.createRange();
    caret.setStartAfter(span);
    caret.collapse(true);
    selection.removeAllRanges();
    selection.addRange(caret);
  } catch {
    insertFallback();
  }
}
