// A note's body enters the editor in pieces: what the first screen shows at once, parsed from the
// body's opening alone where that holds it, the rest in short turns, each piece sanitised and laid
// out before the next; the whole body is parsed once the first screen is drawn. The web view lays out a body of
// many megabytes in one piece for seconds on end; in pieces the window draws and takes input
// meanwhile. Until the last piece is in, the nodes still out are the end of the body that saves
// write.
import { createPacer, type Pacer } from "../workspace/pacer";
import { markSelectedImage } from "./images";
import { parsedBody, parsedOpening, sanitisedNodes } from "./sanitise";
import { appendFromTail, prepareBody, setBodyTail } from "./serialise";

// The first screen: nodes until this much text, and no more than this many nodes.
const firstScreenText = 20_000;
const firstScreenNodes = 400;
// The openings parsed for it, in characters, before the body is parsed whole.
const openingLengths = [1 << 16, 1 << 20];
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
  /** Holds the body's nodes not yet sanitised, as parsed. */
  source: HTMLElement;
  /** The body while only its opening is parsed, and how many of its nodes are taken from that. */
  unparsed: { html: string; taken: number } | null;
  /** Sanitised nodes; those from `entered` on are not yet in the editor. */
  clean: Node[];
  entered: number;
}

let loading: Loading | null = null;

function firstScreen(source: HTMLElement): number {
  let text = 0;
  let count = 0;
  for (let node = source.firstChild; node; node = node.nextSibling) {
    if (count === firstScreenNodes || text >= firstScreenText) break;
    text += node.textContent?.length ?? 0;
    count += 1;
  }
  return count;
}

// The body parsed whole, without the nodes already taken from its opening.
function parseWhole(state: Loading): void {
  if (!state.unparsed) return;
  const { html, taken } = state.unparsed;
  state.unparsed = null;
  state.source = parsedBody(html);
  for (let at = 0; at < taken; at += 1) state.source.firstChild?.remove();
}

// The body's first nodes, from the shortest opening that holds more than the first screen; null
// when none does.
function openingOf(html: string): HTMLElement | null {
  for (const length of openingLengths) {
    const opening = parsedOpening(html, length);
    if (!opening) return null;
    if (firstScreen(opening) < opening.childNodes.length) return opening;
  }
  return null;
}

// No image of a body loaded anew is shown as selected.
function sanitiseNext(state: Loading, count: number): void {
  parseWhole(state);
  const taken: Node[] = [];
  for (let node = state.source.firstChild; node && taken.length < count; node = node.nextSibling) {
    taken.push(node);
  }
  const piece = document.createDocumentFragment();
  for (const node of sanitisedNodes(taken)) piece.append(node);
  markSelectedImage(piece, null);
  for (const node of Array.from(piece.childNodes)) state.clean.push(node);
}

/** The nodes not yet in the editor, every one sanitised now if need be. */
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
  !state.unparsed && !state.source.hasChildNodes() && state.entered === state.clean.length;

// A task after the next frame is drawn.
const afterNextFrame = () =>
  new Promise<void>((drawn) => requestAnimationFrame(() => setTimeout(drawn)));

// Once the body is drawn, its markup is made in short turns, ready for the first save.
function prepareOnceDrawn(editor: HTMLElement): void {
  void afterNextFrame().then(() => prepareBody(editor));
}

async function enterRest(state: Loading, pacer: Pacer): Promise<void> {
  // A face arriving later would have the web view lay out everything in again; the faces are the
  // application's own, so a face that does not come soon is not waited for.
  await Promise.race([document.fonts?.ready, new Promise((done) => setTimeout(done, facesWaitMs))]);
  // The whole body's parse comes after the first screen is drawn.
  await afterNextFrame();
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
 * Puts the body into the editor in place of what it holds; the first screen before it answers,
 * the rest in turns of `pacer`. Another body put in stops the one before.
 */
export function loadBody(editor: HTMLElement, html: string, pacer: Pacer = createPacer()): void {
  const opening = openingOf(html);
  const state: Loading = {
    editor,
    source: opening ?? parsedBody(html),
    unparsed: null,
    clean: [],
    entered: 0,
  };
  loading = state;
  const shown = firstScreen(state.source);
  sanitiseNext(state, shown);
  if (opening) state.unparsed = { html, taken: shown };
  const first = document.createDocumentFragment();
  for (const node of state.clean) first.append(node);
  editor.replaceChildren(first);
  state.entered = state.clean.length;
  if (allIn(state)) {
    loading = null;
    setBodyTail(editor, null);
    prepareOnceDrawn(editor);
    return;
  }
  setBodyTail(editor, () => outstanding(state));
  void enterRest(state, pacer);
}
