import { afterEach, describe, expect, test, vi } from "vitest";
import { firstScreenHtml } from "../../../ui/firstScreen/cut";
import { sanitisedFirstScreen } from "../../../ui/firstScreen/picture";

const markup = (content: DocumentFragment | null) => {
  const holder = document.createElement("div");
  if (content) holder.append(content);
  return holder.innerHTML;
};

describe("the kept picture as it is drawn", () => {
  test.each([
    ["a script", `<p>a</p><script>window.ran = 1</script>`, `<p>a</p>`],
    ["an event attribute", `<img src="x" onerror="window.ran = 1">`, `<img>`],
    ["a remote image", `<img src="https://example.org/a.png">`, `<img>`],
    [
      "an inline image",
      `<img src="data:image/png;base64,iVBORw0KGgo=">`,
      `<img src="data:image/png;base64,iVBORw0KGgo=">`,
    ],
    [
      "a style sheet link",
      `<link rel="stylesheet" href="https://example.org/a.css"><p>a</p>`,
      `<p>a</p>`,
    ],
    [
      "a remote background",
      `<p style="background:url(https://example.org/a.png)">a</p>`,
      `<p>a</p>`,
    ],
    ["an escaped one", `<p style="background:u\\72l(https://example.org/a.png)">a</p>`, `<p>a</p>`],
    [
      "an imported sheet",
      `<div><style>@import "https://example.org/a.css";</style></div>`,
      `<div></div>`,
    ],
    [
      "the theme's own rules",
      `<div><style>.tessivar-root { --tv-border: #d8d8d6; }</style></div>`,
      `<div><style>.tessivar-root { --tv-border: #d8d8d6; }</style></div>`,
    ],
    ["an SVG image", `<svg><image href="https://example.org/a.png"></image></svg>`, `<svg></svg>`],
    ["a frame", `<iframe src="https://example.org/"></iframe><p>a</p>`, `<p>a</p>`],
    ["focus and ids", `<input id="x" autofocus tabindex="1" value="v">`, `<input value="v">`],
    [
      "an editable body",
      `<div class="editor-area" contenteditable="true"><p>a</p></div>`,
      `<div class="editor-area"><p>a</p></div>`,
    ],
    [
      "a link's address",
      `<a href="https://example.org/">a</a>`,
      `<a href="https://example.org/">a</a>`,
    ],
  ])("%s", (_, html, shown) => {
    expect(markup(sanitisedFirstScreen(html))).toBe(shown);
  });

  test("one with nothing left to draw is none", () => {
    expect(sanitisedFirstScreen("")).toBeNull();
    expect(sanitisedFirstScreen("<script>window.ran = 1</script>")).toBeNull();
  });
});

describe("the first screen cut from the live page", () => {
  afterEach(() => {
    vi.restoreAllMocks();
    document.body.replaceChildren();
  });

  // Each element's box from its data-top, in a window 800 pixels high.
  const laidOut = (html: string) => {
    const root = document.createElement("div");
    root.innerHTML = html;
    document.body.append(root);
    vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (
      this: Element,
    ) {
      const top = Number(this.getAttribute("data-top") ?? 0);
      return { top, left: 0, bottom: top + 10, right: 10, width: 10, height: 10 } as DOMRect;
    });
    return root;
  };
  const view = { width: 1000, height: 800 };

  test("the editor's children below the view are left out, and long texts cut", () => {
    const root = laidOut(
      `<div class="editor-area" contenteditable="true"><p data-top="0">${"a".repeat(30_000)}</p>` +
        `<p data-top="790">last seen</p><p data-top="800">below</p><p data-top="0">after</p></div>`,
    );
    expect(firstScreenHtml(root, view)).toBe(
      `<div class="editor-area" contenteditable="true"><p data-top="0">${"a".repeat(20_000)}</p>` +
        `<p data-top="790">last seen</p></div>`,
    );
  });

  test("a scrolled column is cut as drawn from its top", () => {
    const root = laidOut(
      `<div class="list"><p data-top="-500">first</p><p data-top="300">drawn at 800</p></div>`,
    );
    const list = root.querySelector(".list")!;
    Object.defineProperty(list, "scrollTop", { value: 500 });
    expect(firstScreenHtml(root, view)).toBe(
      `<div class="list"><p data-top="-500">first</p></div>`,
    );
  });

  test("floating layers are left out and form fields keep what was typed", () => {
    const root = laidOut(
      `<input class="title"><div style="position: fixed">dialog</div>` +
        `<div style="position: absolute; z-index: 50">menu</div>` +
        `<div style="position: absolute; z-index: 40">notice</div>`,
    );
    root.querySelector("input")!.value = "Typed title";
    expect(firstScreenHtml(root, view)).toBe(
      `<input class="title" value="Typed title">` +
        `<div style="position: absolute; z-index: 40">notice</div>`,
    );
  });
});
