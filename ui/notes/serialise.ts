// The editor's HTML exactly as the web view serialises it, made from the markup of each of the
// editor's children, kept until something inside that child changes: a keystroke serialises only
// the child it changed. The body is the one last joined whole with the stretch of the changed
// children replaced, so no keystroke makes a new copy of the whole text: each such copy of many
// megabytes costs the engine a collection of hundreds of milliseconds. The web view also takes
// hundreds of milliseconds to serialise a large body or the data of a large image, so each
// image's markup is kept too, and the elements that hold images are written as their own start
// tag, their children and their end tag. While a body is still entering the editor, the nodes not
// yet in it are the body's end.
import { createPacer, type Pacer } from "../common/pacer";
import { noteTextSplice } from "../workspace/textSplices";

const inert = document.implementation.createHTMLDocument("");
const scratch = inert.createElement("div");

// Above this many changed characters the body is joined whole anew.
const longestSplice = 1 << 20;

interface BodyWatch {
  editor: HTMLElement;
  observer: MutationObserver;
  childMarkup: WeakMap<Node, string>;
  imageMarkup: WeakMap<Element, string>;
  /** The editor's own children changed: the body is joined anew. */
  reordered: boolean;
  /** Children whose markup changed since the last body. */
  changed: Set<Node>;
  // The editor's children at the last body, each one's place and markup, and where it ends.
  children: Node[];
  places: Map<Node, number>;
  pieces: string[];
  ends: number[];
  /** The body last joined whole; the children [from, to) may have changed since. */
  joined: string;
  from: number;
  to: number;
  body: string | null;
}

let watch: BodyWatch | null = null;

/** The nodes of a body still to enter its editor, in order after the editor's children. */
let tail: { editor: HTMLElement; nodes: () => readonly Node[] } | null = null;

function forgetImagesIn(node: Node, images: WeakMap<Element, string>): void {
  if (!(node instanceof Element)) return;
  if (node.localName === "img") images.delete(node);
  for (const image of node.getElementsByTagName("img")) images.delete(image);
}

function childHolding(editor: HTMLElement, node: Node): Node | null {
  for (let at: Node | null = node; at; at = at.parentNode) {
    if (at.parentNode === editor) return at;
  }
  return null;
}

function noteChanges(state: BodyWatch, records: MutationRecord[]): void {
  const { editor, childMarkup, imageMarkup } = state;
  for (const change of records) {
    if (change.type === "childList") {
      // A node added may have changed while it was out of the editor, unseen.
      for (const added of change.addedNodes) {
        childMarkup.delete(added);
        forgetImagesIn(added, imageMarkup);
      }
    } else if (change.type === "attributes" && change.target instanceof Element) {
      imageMarkup.delete(change.target);
    }
    if (change.target === editor) {
      // The editor's own attributes are not part of its body.
      if (change.type === "childList") state.reordered = true;
      continue;
    }
    // A node that left the editor since: the change that took it out is noted too.
    const child = childHolding(editor, change.target);
    if (child) {
      childMarkup.delete(child);
      state.changed.add(child);
    }
  }
}

function watching(editor: HTMLElement): BodyWatch {
  if (watch?.editor === editor) {
    noteChanges(watch, watch.observer.takeRecords());
    return watch;
  }
  watch?.observer.disconnect();
  const state: BodyWatch = {
    editor,
    // Changes reach the callback once the current task ends; those made since reach takeRecords.
    observer: new MutationObserver((records) => noteChanges(state, records)),
    childMarkup: new WeakMap(),
    imageMarkup: new WeakMap(),
    reordered: true,
    changed: new Set(),
    children: [],
    places: new Map(),
    pieces: [],
    ends: [],
    joined: "",
    from: 0,
    to: 0,
    body: null,
  };
  state.observer.observe(editor, {
    subtree: true,
    childList: true,
    characterData: true,
    attributes: true,
  });
  watch = state;
  return state;
}

function markupOfImage(image: Element, images: WeakMap<Element, string>): string {
  let markup = images.get(image);
  if (markup === undefined) {
    markup = image.outerHTML;
    images.set(image, markup);
  }
  return markup;
}

function startTag(element: Element): string {
  const outer = (inert.importNode(element, false) as Element).outerHTML;
  return outer.slice(0, outer.length - `</${element.localName}>`.length);
}

function markupOf(node: Node, holders: Set<Node>, images: WeakMap<Element, string>): string {
  if (!(node instanceof Element)) {
    scratch.replaceChildren(inert.importNode(node, false));
    return scratch.innerHTML;
  }
  if (node.localName === "img") return markupOfImage(node, images);
  if (!holders.has(node)) return node.outerHTML;
  let markup = startTag(node);
  for (let child = node.firstChild; child; child = child.nextSibling) {
    markup += markupOf(child, holders, images);
  }
  return markup + `</${node.localName}>`;
}

// The markup of one of the editor's children, as the editor's own serialisation writes it.
function childMarkupOf(state: BodyWatch, child: Node): string {
  let markup = state.childMarkup.get(child);
  if (markup !== undefined) return markup;
  const holders = new Set<Node>();
  if (child instanceof Element) {
    for (const image of child.getElementsByTagName("img")) {
      for (let node = image.parentNode; node && !holders.has(node); node = node.parentNode) {
        holders.add(node);
        if (node === child) break;
      }
    }
  }
  markup = markupOf(child, holders, state.imageMarkup);
  state.childMarkup.set(child, markup);
  return markup;
}

function joinWhole(state: BodyWatch): string {
  let end = 0;
  state.ends = state.pieces.map((piece) => (end += piece.length));
  const joined = state.pieces.join("");
  state.joined = joined;
  state.from = state.to = 0;
  noteTextSplice(joined, { whole: joined, start: 0, end: 0, middle: "" });
  return joined;
}

function readChildren(state: BodyWatch): string {
  state.children = bodyNodes(state.editor);
  state.places = new Map(state.children.map((child, at) => [child, at]));
  state.pieces = state.children.map((child) => childMarkupOf(state, child));
  state.reordered = false;
  return joinWhole(state);
}

// The body joined whole with the stretch of the children changed since written anew.
function spliced(state: BodyWatch): string {
  const { pieces, ends } = state;
  for (const child of state.changed) {
    const at = state.places.get(child);
    if (at === undefined) return readChildren(state);
    const grown = childMarkupOf(state, child).length - pieces[at].length;
    pieces[at] = childMarkupOf(state, child);
    if (grown !== 0) for (let next = at; next < ends.length; ++next) ends[next] += grown;
    state.from = state.from === state.to ? at : Math.min(state.from, at);
    state.to = Math.max(state.to, at + 1);
  }
  const start = state.from === 0 ? 0 : ends[state.from - 1];
  const end = ends[state.to - 1];
  if (end - start > longestSplice) return joinWhole(state);
  const { joined } = state;
  const splice = {
    whole: joined,
    start,
    end: joined.length - (ends[ends.length - 1] - end),
    middle: pieces.slice(state.from, state.to).join(""),
  };
  const body = joined.slice(0, start) + splice.middle + joined.slice(splice.end);
  noteTextSplice(body, splice);
  return body;
}

/** The editor's children, then the nodes still to enter it. */
export function bodyNodes(editor: HTMLElement): Node[] {
  const children: Node[] = Array.from(editor.childNodes);
  return tail?.editor === editor ? children.concat(tail.nodes()) : children;
}

/**
 * Names the nodes still to enter the editor (sanitised, and the same nodes each time until they
 * enter it), or none.
 */
export function setBodyTail(editor: HTMLElement, nodes: (() => readonly Node[]) | null): void {
  tail = nodes ? { editor, nodes } : tail?.editor === editor ? null : tail;
}

/** Moves the first of the nodes still to enter the editor to its end: the body stays the same. */
export function appendFromTail(editor: HTMLElement, nodes: readonly Node[]): void {
  const state = watch?.editor === editor ? watching(editor) : null;
  const piece = document.createDocumentFragment();
  for (const node of nodes) piece.append(node);
  editor.append(piece);
  // Only the move: the changes made before it were noted above.
  state?.observer.takeRecords();
}

/** The same text as `editor.innerHTML` once the whole body is in the editor. */
export function serialiseBody(editor: HTMLElement): string {
  const state = watching(editor);
  if (state.body !== null && !state.reordered && state.changed.size === 0) return state.body;
  state.body = state.reordered ? readChildren(state) : spliced(state);
  state.changed.clear();
  return state.body;
}

/**
 * Serialises the editor's children ahead of the first save, in short turns, so that the first
 * keystroke in a large body serialises no more than the child it changes.
 */
export async function prepareBody(
  editor: HTMLElement,
  pacer: Pacer = createPacer(),
): Promise<void> {
  const state = watching(editor);
  for (let child = editor.firstChild; child; child = child.nextSibling) {
    childMarkupOf(state, child);
    if (!pacer.due()) continue;
    await pacer.pause();
    // Another note or editor since, or this child gone: the first save does the rest.
    if (watch !== state || child.parentNode !== editor) return;
  }
  serialiseBody(editor);
}
