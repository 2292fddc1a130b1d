// The window's selection as the editor sees it, and the caret placed after inserted nodes.

export interface EditorSelection {
  selection: Selection;
  range: Range;
  text: string;
}

/** The window's selection when its first range lies inside the editor (the editor included). */
export function selectionInside(editor: HTMLElement | null): EditorSelection | null {
  const selection = window.getSelection();
  if (!editor || !selection || selection.rangeCount === 0) return null;
  const range = selection.getRangeAt(0);
  if (!editor.contains(range.commonAncestorContainer)) return null;
  return { selection, range, text: selection.toString() };
}

export const zeroWidthSpace = "\u200b";

/** Puts a zero-width space right after the node and a collapsed caret after that character. */
export function placeCaretAfter(node: Node | null, selection: Selection | null): void {
  if (!node || !selection || !node.parentNode) return;
  const carrier = document.createTextNode(zeroWidthSpace);
  node.parentNode.insertBefore(carrier, node.nextSibling);
  const caret = document.createRange();
  caret.setStart(carrier, 1);
  caret.collapse(true);
  selection.removeAllRanges();
  selection.addRange(caret);
}

/** Puts the caret at the end of the element's content. */
export function caretAtEnd(element: HTMLElement, selection: Selection): void {
  const caret = document.createRange();
  caret.selectNodeContents(element);
  caret.collapse(false);
  selection.removeAllRanges();
  selection.addRange(caret);
}

/** Runs one of the web view's editing commands; one that throws is passed over. */
export function runEditingCommand(name: string, value?: string): void {
  try {
    document.execCommand(name, false, value);
  } catch {
    // the markup stays as it is
  }
}

/** The nearest element, the start included, that matches the selector and lies inside `within`. */
export function closestInside(
  start: EventTarget | null,
  selector: string,
  within: HTMLElement | null,
): HTMLElement | null {
  if (!(start instanceof Element) || !within) return null;
  const found = start.closest<HTMLElement>(selector);
  return found && within.contains(found) ? found : null;
}
