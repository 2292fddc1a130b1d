import assert from "node:assert/strict";
import { readFile, readdir } from "node:fs/promises";
import path from "node:path";
import { describe, it } from "node:test";
import { distDir, useBrowser } from "./support.mjs";

const webFontQuery =
  "family=DM+Sans:ital,wght@0,400;0,500;0,600;1,400&family=DM+Mono:wght@400;500&display=swap";

describe("start page and layout", () => {
  const session = useBrowser();

  it("builds a start page holding only the workspace's request, the script, the style sheet, the bundled faces and the root element", async () => {
    const html = await readFile(path.join(distDir, "index.html"), "utf8");
    const expected = new RegExp(
      [
        `^<!doctype html>\\s*<html lang="en">\\s*<head>`,
        `<meta charset="UTF-8" />`,
        `<meta name="viewport" content="width=device-width, initial-scale=1.0" />`,
        `<title>TessiVar Orvel</title>`,
        `<script>[^<]*__SHELL_BRIDGE__\\.invoke\\("get_tessivar_state", \\{\\}\\)[^<]*</script>`,
        `<script type="module" crossorigin src="/assets/index-[\\w-]{8}\\.js"></script>`,
        `<link rel="stylesheet" crossorigin href="/assets/index-[\\w-]{8}\\.css">`,
        `(?:<link rel="preload" as="font" type="font/woff2" href="/assets/[\\w-]+\\.woff2" crossorigin>\\s*)+`,
        `</head>\\s*<body>\\s*<div id="root"></div>\\s*</body>\\s*</html>\\s*$`,
      ].join("\\s*"),
      "i",
    );
    assert.match(html, expected);
    const preloaded = [...html.matchAll(/rel="preload" as="font" [^>]*href="\/assets\/([^"]+)"/g)];
    const faces = (await readdir(path.join(distDir, "assets"))).filter((file) =>
      file.endsWith(".woff2"),
    );
    assert.deepEqual(preloaded.map((match) => match[1]).sort(), faces.sort());
    assert.equal(faces.length, 12);
  });

  it("lays out the font link, theme block, sidebar, centre column and research panel in order", async () => {
    const page = await session.open();
    const children = await page.$$eval(".tessivar-root > *", (elements) =>
      elements.map((element) => `${element.tagName.toLowerCase()}.${element.classList[0] ?? ""}`),
    );
    assert.deepEqual(children, [
      "link.",
      "style.",
      "aside.tessivar-left-panel",
      "div.flex",
      "div.flex",
    ]);
    const fontLink = await page.$eval(".tessivar-root > link", (link) => new URL(link.href));
    assert.equal(fontLink.pathname, "/css2");
    assert.equal(fontLink.search, `?${webFontQuery}`);
    assert.equal(await page.textContent(".tessivar-left-panel span"), "TessiVar Orvel");

    const dragRegions = await page.$$eval("[data-shell-drag-region]", (elements) =>
      elements.map((element) => [
        element.textContent,
        element.getAttribute("data-shell-drag-region"),
      ]),
    );
    assert.deepEqual(dragRegions, [
      ["TessiVar Orvel", "true"],
      ["Research panel", "true"],
      ["", "false"],
    ]);
    await page.context().close();
  });

  it("saves the default workspace at once on the first start inside the shell", async () => {
    const page = await session.open({ stored: {} });
    await page.waitForFunction(() => window.__fakeShell.calls.length === 2);
    const calls = await page.evaluate(() => window.__fakeShell.calls);
    assert.deepEqual(
      calls.map((call) => call.name),
      ["get_tessivar_state", "save_tessivar_state_changes"],
    );
    // The first save builds on the empty object the shell answered.
    const { base, changes } = calls[1].args;
    assert.equal(base, 0);
    assert.ok(changes.every(([kind, path]) => kind === "set" && path.length === 1));
    const state = Object.fromEntries(changes.map(([, [key], value]) => [key, value]));
    assert.equal(state.version, 3);
    assert.equal(state.editorFontSize, 16);
    await page.context().close();
  });

  for (const shell of ["bridge-only", "none"]) {
    it(`runs as a plain web page without the shell's public object (${shell})`, async () => {
      const page = await session.open({ shell, stored: { version: 3 } });
      await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
      const calls = await page.evaluate(() => window.__fakeShell?.calls ?? []);
      assert.deepEqual(calls, []);
      await page.context().close();
    });
  }
});
