import { expect, test } from "vitest";
import { prepareBody, serialiseBody } from "../../../ui/notes/serialise";
import type { Pacer } from "../../../ui/common/pacer";

const base64 = "data:image/png;base64," + "iVBORw0KGgo+/=".repeat(600);
const svg = `data:image/svg+xml,<svg xmlns="http://www.w3.org/2000/svg">${"<g>&amp;\u00a0</g>".repeat(400)}</svg>`;
const box = (src: string) =>
  `<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="img-1" ` +
  `style="width: 420px; height: 240px;" data-selected="1"><img src="${src.replace(/&/g, "&amp;").replace(/"/g, "&quot;")}" alt="Pasted image"></div>`;

const editorWith = (html: string) => {
  const editor = document.createElement("div");
  editor.innerHTML = html;
  return editor;
};
const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve));

test.each([
  ["no image", `<p>a &amp; b</p>`],
  ["an empty body", ``],
  ["one image between paragraphs", `<p>one</p>${box(base64)}<p><br></p>\u200b`],
  ["a source with quotes, ampersands and no-break spaces", `<p>x</p>${box(svg)}`],
  [
    "images nested with text, entities and a comment around",
    `<p class="x">a &amp; &lt;b&gt;\u00a0<!-- note --><b>${box(base64)}</b> c ${box(svg)}</p><p>after</p>`,
  ],
  ["the same source twice", `${box(base64)}${box(base64)}<p>end</p>`],
  ["an image as the editor's own child", `<img src="${base64}" alt="x">text<!-- c --><br>`],
])("%s: the same text as the web view's own", (_, html) => {
  const editor = editorWith(html);
  expect(serialiseBody(editor)).toBe(editor.innerHTML);
});

const body = `<p>first <b>bold</b></p>\u200b<p>second</p>${box(base64)}<p>third<br>\u200bline</p><!-- c --><p>last</p>`;
type Edit = (editor: HTMLElement) => void;
const text = (editor: HTMLElement, at: number) =>
  editor.querySelectorAll("p")[at].firstChild as Text;

// Each edit is followed by a save, in the same task or a later one, and the text must be what
// the web view serialises at that moment.
test.each<[string, Edit[]]>([
  [
    "typing in one paragraph",
    [(e) => text(e, 1).appendData("x"), (e) => text(e, 1).appendData("y")],
  ],
  [
    "typing in two paragraphs, first the later",
    [(e) => text(e, 3).appendData(" & more"), (e) => text(e, 0).insertData(0, "<")],
  ],
  ["a character deleted", [(e) => text(e, 2).deleteData(0, 1)]],
  [
    "an attribute set inside a paragraph",
    [(e) => e.querySelector("b")!.setAttribute("title", 'a "b"')],
  ],
  ["an image's source changed", [(e) => e.querySelector("img")!.setAttribute("src", svg)]],
  [
    "an image deselected",
    [(e) => e.querySelector(".note-image-wrap")!.removeAttribute("data-selected")],
  ],
  [
    "a paragraph added and one removed",
    [(e) => e.append(editorWith("<p>new</p>").firstChild!), (e) => e.querySelector("p")!.remove()],
  ],
  ["the top-level text changed", [(e) => ((e.childNodes[1] as Text).data = "\u200bz")]],
  [
    "a paragraph moved into another",
    [(e) => e.querySelectorAll("p")[3].append(e.querySelectorAll("p")[1])],
  ],
  [
    "a paragraph taken out, changed while out, put back",
    [
      (e) => {
        const paragraph = e.querySelectorAll("p")[1];
        paragraph.remove();
        serialiseBody(e);
        paragraph.firstChild!.appendData("!");
        e.append(paragraph);
      },
    ],
  ],
  [
    "an image taken out, changed while out, put back",
    [
      (e) => {
        const image = e.querySelector("img")!;
        const holder = image.parentElement!;
        image.remove();
        serialiseBody(e);
        image.setAttribute("alt", "changed");
        holder.append(image);
      },
    ],
  ],
  ["the body replaced", [(e) => e.replaceChildren(editorWith("<p>other</p>").firstChild!)]],
  ["the editor's own attribute set", [(e) => e.setAttribute("data-note-id", "n-2")]],
  ["no change at all", [() => undefined]],
])("%s: each save holds the editor's text", async (_, edits) => {
  for (const later of [false, true]) {
    const editor = editorWith(body);
    expect(serialiseBody(editor)).toBe(editor.innerHTML);
    for (const edit of edits) {
      edit(editor);
      if (later) await nextTask();
      expect(serialiseBody(editor)).toBe(editor.innerHTML);
    }
  }
});

test("a long run of typing in several places keeps the text exact", async () => {
  const editor = editorWith(Array.from({ length: 40 }, (_, i) => `<p>paragraph ${i}</p>`).join(""));
  serialiseBody(editor);
  for (let step = 0; step < 200; ++step) {
    const paragraphs = editor.querySelectorAll("p");
    const paragraph = paragraphs[(step * 7) % paragraphs.length];
    if (step % 13 === 0) paragraph.after(editorWith(`<p>added ${step}</p>`).firstChild!);
    else if (step % 17 === 0) paragraph.remove();
    else paragraph.firstChild!.appendData(step % 2 ? "&" : "é");
    if (step % 3 === 0) await nextTask();
    expect(serialiseBody(editor)).toBe(editor.innerHTML);
  }
});

test("a body prepared ahead, in turns, and typed into while it is prepared", async () => {
  const editor = editorWith(Array.from({ length: 30 }, (_, i) => `<p>p${i}</p>`).join(""));
  let turns = 0;
  const pacer: Pacer = { due: () => true, pause: async () => void (++turns, await nextTask()) };
  const prepared = prepareBody(editor, pacer);
  await nextTask();
  editor.querySelectorAll("p")[0].firstChild!.appendData("x");
  editor.querySelectorAll("p")[20].firstChild!.appendData("y");
  await prepared;
  expect(turns).toBeGreaterThan(1);
  expect(serialiseBody(editor)).toBe(editor.innerHTML);
});
