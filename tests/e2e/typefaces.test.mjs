import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { startSession, stateFileOf, temporaryHome } from "./webdriver.mjs";

describe("typefaces with no network", () => {
  const home = temporaryHome();
  let app;
  before(async () => {
    const note = {
      id: "note-1",
      notebookId: "nb-default",
      title: "Typefaces",
      bodyHtml: "<p>Plain text, <em>a passage in italics</em>, and Łódź from Latin Extended.</p>",
      createdAt: "2026-01-01T00:00:00.000Z",
      updatedAt: "2026-01-01T00:00:00.000Z",
    };
    mkdirSync(dirname(stateFileOf(home.home)), { recursive: true });
    writeFileSync(
      stateFileOf(home.home),
      JSON.stringify({ version: 3, notes: [note], activeNoteId: "note-1" }),
    );
    const probe = join(import.meta.dirname, "fixtures/firstRenderProbe.js");
    app = await startSession({ home: home.home, args: ["--offline", "--script", probe] });
    await app.navigate();
    await app.waitFor(
      "return document.querySelector('.editor-area')?.textContent.includes('Łódź')",
    );
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("the first render draws the workspace and the note, its DM Sans faces already loaded", async () => {
    const first = await app.run("return window.__firstRender");
    assert.equal(first.workspace, true, "no loading screen before the workspace");
    assert.match(first.note, /a passage in italics/);
    assert.deepEqual(first.faces, ["400 italic", "400 normal", "500 normal", "600 normal"]);
  });

  test("the editor is drawn in DM Sans from the bundled faces", async () => {
    // Every face loads at start: wait for the upright Latin and Latin Extended faces and the
    // italic one.
    const loaded = `[...document.fonts]
      .filter((face) => face.status === "loaded")
      .map((face) => [face.family.replace(/["']/g, ""), face.weight, face.style].join(" "))`;
    await app.waitFor(`const loaded = ${loaded};
      return loaded.filter((face) => face === "DM Sans 400 normal").length === 2 &&
        loaded.includes("DM Sans 400 italic");`);
    const seen = await app.run(`return {
        family: getComputedStyle(document.querySelector(".editor-area")).fontFamily,
        webFontLink: document.querySelectorAll('link[href^="https://fonts.googleapis.com/css2?"]').length,
      };`);
    assert.match(seen.family, /^"?DM Sans"?,/);
    assert.equal(seen.webFontLink, 1, "the web-font link stays");
  });

  test("DM Mono loads for case chips, in both weights", async () => {
    const faces = await app.run(`
      const loads = await Promise.all(["400", "500"].map((weight) =>
        document.fonts.load(weight + " 12px 'DM Mono'", "C-311/18")));
      return loads.map((faces) => faces.filter((face) => face.status === "loaded").length);`);
    assert.deepEqual(faces, [1, 1]);
  });
});
