import assert from "node:assert/strict";
import { before, beforeEach, describe, it } from "node:test";
import { computed, inject, useBrowser } from "./support.mjs";

describe("theme", () => {
  const session = useBrowser();
  let page;

  before(async () => {
    page = await session.open();
  });
  beforeEach(async () => {
    await page.reload();
    await page.waitForSelector(".tessivar-root");
  });

  it("draws the small utility sizes 2 px larger inside the panels and the note header only", async () => {
    await inject(
      page,
      ".tessivar-root > div:nth-child(4)",
      [
        `<section id="pdf-panel"><p class="text-[11px]">page 1</p></section>`,
        `<div class="tessivar-editor-header"><span id="header-date" class="text-[11px]">Updated</span></div>`,
      ].join(""),
    );
    await inject(
      page,
      ".tessivar-root",
      `<div class="fixed inset-0 z-[100]"><p id="dialog-text" class="text-[11px]">Name</p></div>`,
    );
    const cases = [
      [".tessivar-left-panel", "14px"],
      [`.tessivar-left-panel [class~="text-[11px]"]`, "13px"],
      [`.tessivar-right-panel [class~="text-[12px]"]`, "14px"],
      ["#header-date", "13px"],
      ["#pdf-panel p", "11px"],
      ["#dialog-text", "11px"],
    ];
    for (const [selector, size] of cases) {
      assert.equal(await computed(page, selector, "font-size"), size, selector);
    }
  });

  it("draws the grey #6b6b6b as #262626, even over a hover colour", async () => {
    // The hover rule as the utility generator writes it, for classes later features use.
    await page.addStyleTag({ content: `.hover\\:text-\\[\\#4a7af5\\]:hover { color: #4a7af5; }` });
    await inject(
      page,
      ".tessivar-right-panel",
      [
        `<button id="chip" class="px-2 text-[#6b6b6b] hover:text-[#4a7af5]">C-1/24</button>`,
        `<button id="plain" class="px-2 hover:text-[#4a7af5]">C-2/24</button>`,
      ].join(""),
    );
    const hideButton = `button[aria-label="Hide research panel"]`;
    assert.equal(await computed(page, hideButton, "color"), "rgb(38, 38, 38)");
    await page.hover(hideButton);
    assert.equal(await computed(page, hideButton, "color"), "rgb(38, 38, 38)");
    await page.hover("#plain");
    assert.equal(await computed(page, "#plain", "color"), "rgb(74, 122, 245)");
    await page.hover("#chip");
    assert.equal(await computed(page, "#chip", "color"), "rgb(38, 38, 38)");
  });

  it("draws a field with the placeholder grey in #4a4a4a and its placeholder in #616161", async () => {
    await inject(
      page,
      ".tessivar-root > div:nth-child(4)",
      `<input id="title" class="text-[#1a1a1a] outline-none placeholder:text-[#9a9a9a]" placeholder="Note title">`,
    );
    assert.equal(await computed(page, "#title", "color"), "rgb(74, 74, 74)");
    assert.equal(await computed(page, "#title", "color", "::placeholder"), "rgb(97, 97, 97)");
  });

  it("gives everything in a note the editor's face, size and line height", async () => {
    await inject(
      page,
      ".tessivar-root > div:nth-child(4)",
      [
        `<div id="editor" class="editor-area" style="--tv-editor-size: 28px">`,
        `<p><span id="label" class="inline-tag-custom" style="color: #b45309; background: rgba(180,83,9,0.12); font: italic 9px serif">Rule</span></p>`,
        `</div>`,
        `<div id="editor-default" class="editor-area"><p><span id="pasted" style="font: 40px/1 monospace">x</span></p></div>`,
      ].join(""),
    );
    assert.equal(await computed(page, "#label", "font-size"), "28px");
    assert.equal(await computed(page, "#label", "color"), "rgb(17, 17, 17)");
    assert.equal(await computed(page, "#label", "font-style"), "normal");
    assert.equal(await computed(page, "#label", "background-color"), "rgba(180, 83, 9, 0.12)");
    assert.equal(await computed(page, "#pasted", "font-size"), "16px");
    assert.equal(await computed(page, "#pasted", "line-height"), `${16 * 1.85}px`);
    assert.match(await computed(page, "#pasted", "font-family"), /^"DM Sans"/);
  });

  it("uses the configured corner radii", async () => {
    assert.equal(
      await computed(page, `button[aria-label="Hide research panel"]`, "border-radius"),
      "10px",
    );
  });
});

describe("loading screen", () => {
  const session = useBrowser();

  it("keeps its written grey until the workspace arrives", async () => {
    const page = await session.open({ holdLoad: true, waitForLayout: false });
    const loading = await page.waitForSelector("text=Loading…");
    assert.equal(
      await loading.evaluate((element) => getComputedStyle(element).color),
      "rgb(107, 107, 107)",
    );
    assert.equal(await page.$(".tessivar-root"), null);
    await page.evaluate(() => window.__fakeShell.releaseLoad());
    await page.waitForSelector(".tessivar-root");
  });
});
