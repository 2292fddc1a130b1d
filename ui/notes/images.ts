// Image boxes in the note body: built, inserted, marked as selected and moved among siblings.
import { makeId } from "../workspace/ids";
import { placeCaretAfter } from "./selection";

export const imageBoxSelector = ".note-image-wrap";

/** A box in its attribute order; the image's `src` comes before its `alt`. */
export function buildImageBox(dataUrl: string): HTMLDivElement {
  const box = document.createElement("div");
  box.setAttribute("class", "note-image-wrap");
  box.setAttribute("contenteditable", "false");
  box.setAttribute("draggable", "true");
  box.setAttribute("data-image-id", makeId("img"));
  box.setAttribute("style", "width: 420px; height: 240px;");
  const image = document.createElement("img");
  image.setAttribute("src", dataUrl);
  image.setAttribute("alt", "Pasted image");
  box.append(image);
  return box;
}

/**
 * Replaces the range's content (or appends, without a range) with a new box and an empty
 * paragraph after it, the caret after that paragraph. Answers the box.
 */
export function insertImageBox(
  editor: HTMLElement,
  dataUrl: string,
  range: Range | null,
  selection: Selection | null,
): HTMLDivElement {
  const at = range ?? endOf(editor);
  const box = buildImageBox(dataUrl);
  at.deleteContents();
  at.insertNode(box);
  const paragraph = document.createElement("p");
  paragraph.append(document.createElement("br"));
  box.after(paragraph);
  placeCaretAfter(paragraph, selection);
  return box;
}

function endOf(editor: HTMLElement): Range {
  const range = document.createRange();
  range.selectNodeContents(editor);
  range.collapse(false);
  return range;
}

export function findImageBox(editor: HTMLElement | null, id: string): HTMLElement | null {
  if (!editor) return null;
  for (const box of editor.querySelectorAll<HTMLElement>(imageBoxSelector)) {
    if (box.dataset.imageId === id) return box;
  }
  return null;
}

/** Marks the box of that id as selected and clears the mark of every other; null clears all. */
export function markSelectedImage(editor: ParentNode | null, id: string | null): void {
  if (!editor) return;
  for (const box of editor.querySelectorAll<HTMLElement>(imageBoxSelector)) {
    if (id !== null && box.dataset.imageId === id) box.setAttribute("data-selected", "1");
    else box.removeAttribute("data-selected");
  }
}

export type ImageMove = "up" | "down";

/** Moves the box past its previous or next sibling element; answers whether it moved. */
export function moveImageBox(box: HTMLElement, direction: ImageMove): boolean {
  if (!box.parentNode) return false;
  if (direction === "up") {
    const before = box.previousElementSibling;
    if (!before) return false;
    before.before(box);
  } else {
    const after = box.nextElementSibling;
    if (!after) return false;
    after.after(box);
  }
  return true;
}
