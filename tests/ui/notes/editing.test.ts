// The body edits on a detached editor: links, image boxes and the click routing.
import { describe, expect, test, vi } from "vitest";
import { buildImageBox, moveImageBox } from "../../../ui/notes/images";
import { rewriteLink, unwrapLink, visibleLinkText, wrapRangeInLink } from "../../../ui/notes/links";
import { routeEditorClick, routeEditorHover, type ClickRoutes } from "../../../ui/notes/routing";

const editorWith = (html: string) => {
  const editor = document.createElement("div");
  editor.innerHTML = html;
  document.body.replaceChildren(editor);
  return editor;
};

const link = (inner: string) =>
  `<a href="https://a.example" target="_blank" rel="noreferrer" class="inline-link" contenteditable="false">${inner}</a>`;
const arrow = '<span class="inline-link-icon">\u2197</span>';

describe("links", () => {
  test.each([
    ["text and arrow", link(`site ${arrow}`), "site"],
    ["no text", link(arrow), ""],
    ["markup inside", link(`<b>bold</b> words ${arrow}`), "bold words"],
  ])("visible text with %s", (_, html, text) => {
    expect(visibleLinkText(editorWith(html).querySelector("a"))).toBe(text);
  });

  test("a new link takes the typed text, or the selected markup when none is typed", () => {
    for (const [typed, inner] of [
      ["site", "site"],
      ["  ", "<b>bold</b>"],
    ]) {
      const editor = editorWith("<p>a <b>bold</b> c</p>");
      const range = document.createRange();
      range.selectNode(editor.querySelector("b")!);
      wrapRangeInLink(range, "https://a.example", typed);
      expect(editor.innerHTML).toBe(`<p>a ${link(`${inner} ${arrow}`)} c</p>`);
    }
  });

  test.each([
    ["typed text wins", `old ${arrow}`, "new", "new"],
    ["empty text keeps the old visible text", `old ${arrow}`, "", "old"],
    ["no text at all takes the address", arrow, "", "https://b.example"],
  ])("editing: %s, other classes dropped", (_, inner, typed, text) => {
    const editor = editorWith(
      link(inner).replace('class="inline-link"', 'class="inline-link extra"'),
    );
    rewriteLink(editor.querySelector("a")!, "https://b.example", typed);
    expect(editor.innerHTML).toBe(
      link(`${text} ${arrow}`).replace("https://a.example", "https://b.example"),
    );
  });

  test.each([
    ["keeps the text without the arrow", link(`<b>site</b> ${arrow}`), "<p>x site</p>"],
    ["an empty link leaves its address", link(arrow), "<p>x https://a.example</p>"],
  ])("removing %s", (_, html, after) => {
    const editor = editorWith(`<p>x ${html}</p>`);
    unwrapLink(editor.querySelector("a")!);
    expect(editor.innerHTML).toBe(after);
  });
});

describe("moving an image box among its siblings", () => {
  const body = () => editorWith("<p>one</p>text<p>two</p>");
  test.each([
    ["up past the previous element, skipping text", 2, "up", true, ["DIV", "P", "#text", "P"]],
    ["down past the next element", 0, "down", true, ["P", "DIV", "#text", "P"]],
    ["up as the first element does nothing", 0, "up", false, ["DIV", "P", "#text", "P"]],
    ["down as the last element does nothing", 3, "down", false, ["P", "#text", "P", "DIV"]],
  ] as const)("%s", (_, at, direction, moved, order) => {
    const editor = body();
    const box = buildImageBox("data:image/png;base64,AA");
    editor.insertBefore(box, editor.childNodes[at] ?? null);
    expect(moveImageBox(box, direction)).toBe(moved);
    expect([...editor.childNodes].map((node) => node.nodeName)).toEqual(order);
  });
});

describe("click routing", () => {
  const routes = (): ClickRoutes => ({
    selectImage: vi.fn(),
    onLabelSpanClick: vi.fn(),
    openLinkPopover: vi.fn(),
    openAddress: vi.fn(),
    onCaseChip: vi.fn(),
    deselectImage: vi.fn(),
  });
  const click = (target: Element | null, keys: { metaKey?: boolean; ctrlKey?: boolean } = {}) => ({
    target,
    clientX: 10,
    clientY: 20,
    metaKey: false,
    ctrlKey: false,
    ...keys,
    preventDefault: vi.fn(),
  });
  const editor = () =>
    editorWith(
      '<div class="note-image-wrap" data-image-id="img-1"><img></div>' +
        '<p><span class="inline-tag-custom"><b>held</b></span> ' +
        `${link(`<i>site</i> ${arrow}`)} <span class="case-chip" data-ref=" C-1/19 ">chip</span>` +
        '<span class="case-chip"> 62019CJ0001 </span><span class="case-chip" data-ref=""></span></p>',
    );

  test.each([
    ["an image", "img", "selectImage", [".note-image-wrap"]],
    ["inside a label span", "b", "onLabelSpanClick", [".inline-tag-custom", 10, 20]],
    ["inside a link", "i", "openLinkPopover", ["a", 10, 20]],
  ] as const)("a click on %s stops there, its default cancelled", (_, selector, route, args) => {
    const body = editor();
    const calls = routes();
    const event = click(body.querySelector(selector));
    routeEditorClick(event, body, calls);
    const expected = args.map((arg) => (typeof arg === "string" ? body.querySelector(arg) : arg));
    expect(calls[route]).toHaveBeenCalledWith(...expected);
    expect(event.preventDefault).toHaveBeenCalled();
    expect(calls.deselectImage).not.toHaveBeenCalled();
  });

  test.each([{ metaKey: true }, { ctrlKey: true }])(
    "%o on a link opens its address, no popover",
    (keys) => {
      const body = editor();
      const calls = routes();
      routeEditorClick(click(body.querySelector("i"), keys), body, calls);
      expect(calls.openAddress).toHaveBeenCalledWith("https://a.example");
      expect(calls.openLinkPopover).not.toHaveBeenCalled();
    },
  );

  test.each([
    ["its data-ref, trimmed", 0, ["C-1/19"]],
    ["its text without a data-ref", 1, ["62019CJ0001"]],
    ["nothing for an empty chip", 2, []],
  ] as const)("a case chip hands over %s and deselects", (_, index, lookups) => {
    const body = editor();
    const calls = routes();
    routeEditorClick(click(body.querySelectorAll(".case-chip")[index]), body, calls);
    expect(vi.mocked(calls.onCaseChip).mock.calls).toEqual(lookups.map((reference) => [reference]));
    expect(calls.deselectImage).toHaveBeenCalled();
  });

  test("a label span outside the editor is not routed to the popover", () => {
    const body = editor();
    const outside = document.createElement("span");
    outside.className = "inline-tag-custom";
    document.body.append(outside);
    const calls = routes();
    routeEditorClick(click(outside), body, calls);
    expect(calls.onLabelSpanClick).not.toHaveBeenCalled();
    expect(calls.deselectImage).toHaveBeenCalled();
  });

  test("hovering writes the label's or the link's title", () => {
    const body = editorWith(
      `<span class="inline-tag rule">a</span><span class="inline-tag-custom">b</span>${link("c")}<a class="inline-link">d</a>`,
    );
    const names: Record<string, string | null> = { a: "Rule", b: null };
    for (const element of body.children) {
      routeEditorHover(element, body, (span) => names[span.textContent ?? ""]);
    }
    expect([...body.children].map((element) => element.getAttribute("title"))).toEqual([
      "Label: Rule",
      null,
      "Link: https://a.example",
      "Link",
    ]);
  });
});
