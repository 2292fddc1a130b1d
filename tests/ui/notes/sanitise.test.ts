import { expect, test } from "vitest";
import { sanitisedBody } from "../../../ui/notes/sanitise";

const cleaned = (html: string) => {
  const holder = document.createElement("div");
  holder.append(sanitisedBody(html));
  return holder.innerHTML;
};

test("scripts, event handlers and script addresses are removed, the text kept", () => {
  expect(
    cleaned(
      '<p onclick="x()">One<script>bad()</script> <img src="x" onerror="bad()">' +
        '<a class="inline-link" href="javascript:bad()">two</a>' +
        '<a class="inline-link" href="data:text/html,bad">three</a></p>',
    ),
  ).toBe('<p>One <img src="x"><a class="inline-link">two</a><a class="inline-link">three</a></p>');
});

test("the markup the application writes passes unchanged", () => {
  const body =
    "<p>Text<br>\u200bnext <b>bold</b> <i>it</i> <u>u</u></p>" +
    '<p><span class="inline-tag-custom" contenteditable="false" data-label-type="builtin" ' +
    'data-builtin-label="rule" data-label-name="Rule" title="Label: Rule" ' +
    'style="background:rgba(30, 107, 30, 0.18);color:#111;">held</span>&nbsp;</p>' +
    '<a href="https://example.org" target="_blank" rel="noreferrer" class="inline-link" ' +
    'contenteditable="false" title="Link: https://example.org">site <span class="inline-link-icon">\u2197</span></a>' +
    '<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="img-1" ' +
    'data-selected="1" style="width: 420px; height: 240px;"><img src="data:image/png;base64,iVBORw0KGgo=" alt="Pasted image"></div>' +
    '<p><span class="case-chip" data-ref="62019CJ0001">C-1/19</span></p>';
  expect(cleaned(body)).toBe(body);
});
