// A note's body enters the editor in pieces: an opening piece, a screenful or more, at once, the
// rest in short turns, each piece parsed a stretch at a time, sanitised and laid out before the
// next. The web view parses and lays out a body of many megabytes in one piece for seconds on end;
// in pieces the window draws and takes input meanwhile. Until the last piece is in, the nodes still out are
// the end of the body that saves write.
import { nextFrameDrawn } from "../common/afterNextFrame";
import { createPacer, type Pacer } from "../common/pacer";
import { markSelectedImage } from "./images";
import { bodyStretches, sanitisedNodes } from "./sanitise";
import { appendFromTail, prepareBody, setBodyTail } from "./serialise";

// The opening piece: nodes until this much text, and no more than this many nodes.
const openingText = 20_000;
const openingNodes = 400;
// The stretches parsed at once, in characters: the opening piece's, and each after it, about 5 ms
// of the web view's parse.
const firstStretch = 1 << 16;
const laterStretch = 1 << 18;
// Each piece takes as many nodes as fit this time, from what the last piece took.
const pieceMs = 4;
// Each layout also walks all of the editor's children, each for about a hundredth of what laying
// out a paragraph costs, so a piece takes no fewer than one node for every fifty already in: in
// all, the walks cost about half of the body's own layout.
const walkShare = 50;
const facesWaitMs = 300;
// Sanitising has a cost for each call, so it runs ahead of the pieces, this many nodes at least.
const batch = 500;

interface Loading {
  editor: HTMLElement;
  /** Parses the body's next stretch; null once the body is all parsed. */
  stretches: ((length: number) => HTMLElement | null) | null;
  /** Holds the parsed nodes not yet sanitised, of the last stretch parsed. */
  source: HTMLElement;
  /** Sanitised nodes; those from `entered` on are not yet in the editor. */
  clean: Node[];
  entered: number;
}

let loading: Loading | null = null;

// The next stretch in `source`, once all of the one before is taken; false when none is left.
function parseMore(state: Loading, length: number): boolean {
  const next = state.stretches?.(length) ?? null;
  if (!next) {
    state.stretches = null;
    return false;
  }
  state.source = next;
  return true;
}

// Up to `count` parsed nodes not yet sanitised, in order, and no more once they hold `text`
// characters; stretches are parsed as they are needed.
function parsedNext(state: Loading, count: number, text = Infinity): Node[] {
  const taken: Node[] = [];
  let held = 0;
  let node = state.source.firstChild;
  while (taken.length < count && held < text) {
    if (!node) {
      if (!parseMore(state, laterStretch)) break;
      node = state.source.firstChild;
      continue;
    }
    taken.push(node);
    if (text !== Infinity) held += node.textContent?.length ?? 0;
    node = node.nextSibling;
  }
  return taken;
}

// No image of a body loaded anew is shown as selected.
function sanitise(state: Loading, nodes: readonly Node[]): void {
  const piece = document.createDocumentFragment();
  for (const node of sanitisedNodes(nodes)) piece.append(node);
  markSelectedImage(piece, null);
  for (const node of Array.from(piece.childNodes)) state.clean.push(node);
}

const sanitiseNext = (state: Loading, count: number) => sanitise(state, parsedNext(state, count));

/** The nodes not yet in the editor, every one parsed and sanitised now if need be. */
function outstanding(state: Loading): readonly Node[] {
  sanitiseNext(state, Infinity);
  return state.clean.slice(state.entered);
}

function enterNext(state: Loading, count: number): void {
  const end = Math.min(state.clean.length, state.entered + count);
  appendFromTail(state.editor, state.clean.slice(state.entered, end));
  state.entered = end;
}

const allIn = (state: Loading) =>
  !state.stretches && !state.source.hasChildNodes() && state.entered === state.clean.length;

// Once the body is drawn, its markup is made in short turns, ready for the first save.
function prepareOnceDrawn(editor: HTMLElement): void {
  void nextFrameDrawn().then(() => prepareBody(editor));
}

async function enterRest(state: Loading, pacer: Pacer): Promise<void> {
  // A face arriving later would have the web view lay out everything in again; the faces are the
  // application's own, so a face that does not come soon is not waited for.
  await Promise.race([document.fonts?.ready, new Promise((done) => setTimeout(done, facesWaitMs))]);
  await nextFrameDrawn();
  let count = 1;
  while (loading === state && state.editor.isConnected && !allIn(state)) {
    if (state.clean.length - state.entered < count) sanitiseNext(state, Math.max(count, batch));
    const started = performance.now();
    enterNext(state, count);
    void state.editor.offsetHeight;
    const took = Math.max(performance.now() - started, 0.01);
    const fitted = Math.min(count * 2, Math.max(1, Math.round((count * pieceMs) / took)));
    count = Math.max(fitted, Math.ceil(state.entered / walkShare));
    if (pacer.due()) await pacer.pause();
  }
  if (loading !== state) return;
  loading = null;
  setBodyTail(state.editor, null);
  if (state.editor.isConnected) prepareOnceDrawn(state.editor);
}

/**
 * Puts the body into the editor in place of what it holds; the opening piece before it answers,
 * the rest in turns of `pacer`. Another body put in stops the one before.
 */
export function loadBody(editor: HTMLElement, html: string, pacer: Pacer = createPacer()): void {
  const stretches = bodyStretches(html);
  const state: Loading = {
    editor,
    stretches,
    source: stretches(firstStretch)!,
    clean: [],
    entered: 0,
  };
  loading = state;
  sanitise(state, parsedNext(state, openingNodes, openingText));
  const first = document.createDocumentFragment();
  for (const node of state.clean) first.append(node);
  editor.replaceChildren(first);
  state.entered = state.clean.length;
  // A body that ends with the opening piece is all in once the next stretch is asked for.
  if (!state.source.hasChildNodes()) parseMore(state, laterStretch);
  if (allIn(state)) {
    loading = null;
    setBodyTail(editor, null);
    prepareOnceDrawn(editor);
    return;
  }
  setBodyTail(editor, () => outstanding(state));
  void enterRest(state, pacer);
}
