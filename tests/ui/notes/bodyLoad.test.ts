import { expect, test } from "vitest";
import { loadBody } from "../../../ui/notes/bodyLoad";
import { bodyNodes, serialiseBody } from "../../../ui/notes/serialise";
import type { Pacer } from "../../../ui/common/pacer";

const paragraphs = (from: number, to: number, words = "") =>
  Array.from({ length: to - from }, (_, at) => `<p>Paragraph ${from + at}${words}</p>`).join("");
const imageBox = (selected: string) =>
  `<div class="note-image-wrap" contenteditable="false" data-image-id="img-1"${selected}>` +
  `<img src="data:image/png;base64,iVBORw0KGgo=" alt="Pasted image"></div>`;
// Stored, and as the editor holds it once sanitised: the handler and the selection mark go.
const storedOf = (words: string) =>
  `${paragraphs(0, 1000, words)}<p onclick="bad()">last</p>${imageBox(' data-selected="1"')}`;
const shownOf = (words: string) => `${paragraphs(0, 1000, words)}<p>last</p>${imageBox("")}`;
const stored = storedOf("");

/** A pacer whose turns end only when the test ends them. */
function steppedPacer() {
  const waiting: (() => void)[] = [];
  const pacer: Pacer = { due: () => true, pause: () => new Promise((end) => waiting.push(end)) };
  // A turn waits for the frame the body load waits for.
  const settle = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done)));
  return {
    pacer,
    async step(turns = 1) {
      for (let turn = 0; turn < turns; turn += 1) {
        await settle();
        waiting.shift()?.();
      }
      await settle();
    },
    async finish() {
      for (let turn = 0; turn < 100 && waiting.length > 0; turn += 1) await this.step();
    },
  };
}

function connectedEditor() {
  const editor = document.createElement("div");
  document.body.append(editor);
  return editor;
}

// With the longer paragraphs the body is longer than the first stretch parsed: the opening piece
// comes from that, and the first save parses the rest.
test.each(["", " of a long judgment".repeat(4)])(
  "a large body (paragraphs %j) enters in pieces, and every save meanwhile writes all of it",
  async (words) => {
    const editor = connectedEditor();
    const turns = steppedPacer();
    const shown = shownOf(words);
    loadBody(editor, storedOf(words), turns.pacer);
    const first = editor.childNodes.length;
    expect(first).toBeGreaterThan(0);
    expect(first).toBeLessThan(1002);
    expect(serialiseBody(editor)).toBe(shown);

    // Typed into, with part of the body still out.
    (editor.firstChild!.firstChild as Text).appendData("x");
    const typed = shown.replace(`Paragraph 0${words}<`, `Paragraph 0${words}x<`);
    expect(serialiseBody(editor)).toBe(typed);
    await turns.step(3);
    expect(editor.childNodes.length).toBeGreaterThan(first);
    expect(serialiseBody(editor)).toBe(typed);

    // A paragraph removed changes the editor's own children.
    editor.children[1].remove();
    const removed = typed.replace(`<p>Paragraph 1${words}</p>`, "");
    expect(serialiseBody(editor)).toBe(removed);
    expect(bodyNodes(editor).length).toBe(1001);

    await turns.finish();
    expect(editor.innerHTML).toBe(removed);
    expect(serialiseBody(editor)).toBe(removed);
    expect(bodyNodes(editor)).toEqual(Array.from(editor.childNodes));
    editor.remove();
  },
);

test("a body put in stops the one still entering before it", async () => {
  const editor = connectedEditor();
  const turns = steppedPacer();
  loadBody(editor, stored, turns.pacer);
  await turns.step();
  loadBody(editor, "<p>other</p>", turns.pacer);
  await turns.finish();
  expect(editor.innerHTML).toBe("<p>other</p>");
  expect(serialiseBody(editor)).toBe("<p>other</p>");
  expect(bodyNodes(editor)).toHaveLength(1);
  editor.remove();
});

test("a body that fits the opening piece is all in at once", () => {
  const editor = connectedEditor();
  loadBody(editor, `  <p>one</p>${imageBox(' data-selected="1"')}`, steppedPacer().pacer);
  expect(editor.innerHTML).toBe(`  <p>one</p>${imageBox("")}`);
  expect(bodyNodes(editor)).toHaveLength(3);
  editor.remove();
});
