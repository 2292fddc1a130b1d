// The notes list with real X input: every visible part of a note's "⋮" button opens its menu in a
// list that scrolls, and a key typed after a pick from the list never lands outside a paragraph.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { clickAt, pointIn } from "./pointer.mjs";
import { archiveWorkspace, seededHome } from "./seed.mjs";
import { sleep, startSession, waitUntil } from "./webdriver.mjs";

const list = ".tessivar-left-panel .max-h-\\[35vh\\]";
const titleField = 'input[placeholder="Note title"]';
const editorHtml = (app) => app.run("return document.querySelector('.editor-area').innerHTML");

describe("a list of 60 notes, long enough to scroll", () => {
  let home;
  let app;
  before(async () => {
    home = seededHome(
      archiveWorkspace(60, { bodyOf: (i) => `<p>Body of note ${i}.</p>`, activeNoteId: "note-59" }),
    );
    app = await startSession({ home: home.home });
    await app.navigate();
    await app.waitFor("return document.querySelector('.editor-area')?.textContent !== undefined");
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("every part of an entry's ⋮ button opens the note menu, and the list stays put", async () => {
    assert.ok(
      await app.run(
        `const list = document.querySelector(arguments[0]); return list.scrollHeight > list.clientHeight;`,
        list,
      ),
      "the list scrolls",
    );
    const missed = [];
    for (const row of [1, 4]) {
      const dots = `${list} > div:nth-of-type(${row}) button[aria-label="Note options"]`;
      for (const x of [0.2, 0.5, 0.75, 0.95]) {
        const scrollTop = await app.run(
          `return document.querySelector(arguments[0]).scrollTop`,
          list,
        );
        await clickAt(app, await pointIn(app, dots, [x, 0.5]));
        const opened = await waitUntil(
          () => app.run("return document.body.textContent.includes('Delete note')"),
          2000,
          "the note menu",
        ).catch(() => false);
        const scrolled =
          (await app.run(`return document.querySelector(arguments[0]).scrollTop`, list)) !==
          scrollTop;
        if (!opened || scrolled) missed.push({ row, x, opened, scrolled });
        app.pressKeys("Escape");
        await app.waitFor("return !document.body.textContent.includes('Delete note')");
      }
    }
    assert.deepEqual(missed, []);
  });

  test("a key typed after a pick from the list never lands outside a paragraph", async () => {
    await app.run(`document.querySelector(arguments[0]).scrollTop = 0; return null;`, list);
    await sleep(200);
    await clickAt(app, await pointIn(app, ".editor-area p", [0.9, 0.5]));
    await app.waitFor("return document.activeElement?.classList.contains('editor-area')");
    const picked = await app.run(
      `return document.querySelector(arguments[0] + " > div:nth-of-type(3) span").textContent`,
      list,
    );
    await clickAt(app, await pointIn(app, `${list} > div:nth-of-type(3) button`));
    await app.waitFor(
      `return document.querySelector('${titleField}').value === ${JSON.stringify(picked)}`,
    );
    app.typeKeys("Z");
    await sleep(500);
    const outside = await app.run(`return [...document.querySelector('.editor-area').childNodes]
      .filter((node) => node.nodeType === Node.TEXT_NODE && node.data.trim() !== "")
      .map((node) => node.data)`);
    assert.deepEqual(outside, [], await editorHtml(app));
  });
});
