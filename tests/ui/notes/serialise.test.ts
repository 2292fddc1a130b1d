import { expect, test } from "vitest";
import { serialiseBody } from "../../../ui/notes/serialise";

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

test.each([
  ["no image", `<p>a &amp; b</p>`],
  ["one image between paragraphs", `<p>one</p>${box(base64)}<p><br></p>\u200b`],
  ["a source with quotes, ampersands and no-break spaces", `<p>x</p>${box(svg)}`],
  [
    "images nested with text, entities and a comment around",
    `<p class="x">a &amp; &lt;b&gt;\u00a0<!-- note --><b>${box(base64)}</b> c ${box(svg)}</p><p>after</p>`,
  ],
  ["the same source twice", `${box(base64)}${box(base64)}<p>end</p>`],
])("%s: the same text as the web view's own", (_, html) => {
  const editor = editorWith(html);
  expect(serialiseBody(editor)).toBe(editor.innerHTML);
});

test.each([
  ["just before the next save", false],
  ["in an earlier task", true],
])("an image whose source changes %s is serialised anew", async (_, earlier) => {
  const editor = editorWith(box(base64));
  serialiseBody(editor);
  editor.querySelector("img")!.setAttribute("src", svg);
  if (earlier) await new Promise<void>((resolve) => setTimeout(resolve));
  expect(serialiseBody(editor)).toBe(editor.innerHTML);
});
