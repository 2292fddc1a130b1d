import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { noisePng } from "./fixtures/png.mjs";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import {
  openApp,
  ownClipboard,
  readStoredState,
  recordingWebHandler,
  selectInEditor,
  sleep,
  temporaryHome,
  waitForStored,
  waitUntil,
} from "./webdriver.mjs";

const enterKey = "\uE007";
const zwsp = "\u200b";

const editorHtml = (app) => app.run("return document.querySelector('.editor-area').innerHTML");
const listTitles = (app) =>
  app.run(`return [...document.querySelectorAll('.tessivar-left-panel .max-h-\\\\[35vh\\\\] > div')]
    .map((entry) => entry.querySelector('span').textContent)`);
const button = (text) => `//button[normalize-space()='${text}']`;

const caretAtEnd = (app) =>
  app.run(`const editor = document.querySelector('.editor-area');
    editor.focus();
    getSelection().selectAllChildren(editor);
    getSelection().collapseToEnd();
    return null;`);

/** Pastes what the clipboard holds through the window's Ctrl+V, as a user would. */
async function pasteClipboard(app, content, changed) {
  const clipboard = await ownClipboard(content);
  try {
    app.pressKeys("ctrl+v");
    await app.waitFor(changed);
  } finally {
    await clipboard.release();
  }
}

describe("notes and the editor in the real window", () => {
  const home = temporaryHome();
  const webHandler = recordingWebHandler();
  let app;
  before(async () => {
    app = await openApp(home.home, { webHandler });
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("the empty state creates a note that opens at once", async () => {
    assert.match(await app.run("return document.body.textContent"), /No note open\./);
    await app.click(button("Create a note"));
    await app.waitFor("return document.querySelector('.editor-area') !== null");
    assert.equal(
      await app.run("return document.querySelector('input[placeholder=\"Note title\"]').value"),
      "Untitled note",
    );
    assert.equal(await editorHtml(app), "<p></p>");
    assert.deepEqual(await listTitles(app), ["Untitled note"]);
  });

  test("each title keystroke moves the note to the top", async () => {
    await app.click(button("+ New"));
    await app.waitFor(
      "return document.querySelectorAll('.max-h-\\\\[35vh\\\\] > div').length === 2",
    );
    await app.click("//div[contains(@class,'max-h-[35vh]')]/div[2]/button[1]");
    await app.run(
      "document.querySelector('input[placeholder=\"Note title\"]').select(); return null;",
    );
    await app.type("input[placeholder='Note title']", "Case notes");
    // The list follows a key in the frame after it.
    await app.waitFor(
      "return document.querySelector('.tessivar-left-panel .max-h-\\\\[35vh\\\\] span').textContent === 'Case notes'",
    );
    assert.deepEqual(await listTitles(app), ["Case notes", "Untitled note"]);
  });

  test("Enter over a selected word breaks the line before it and keeps it", async () => {
    await app.type(".editor-area", "alpha beta");
    await selectInEditor(app, "beta");
    await app.type(".editor-area", enterKey);
    assert.match(await editorHtml(app), new RegExp(`alpha <br>${zwsp}beta`));
    const caret = await app.run(`const s = getSelection();
      return [s.isCollapsed, s.anchorNode.data, s.anchorOffset, s.anchorNode.nextSibling.data];`);
    assert.deepEqual(caret, [true, zwsp, 1, "beta"]);
    await waitForStored(home.home, (state) =>
      state.notes.some((n) => n.bodyHtml.includes(`<br>${zwsp}beta`)),
    );
  });

  test("bold over a selection keeps the selection through the toolbar press", async () => {
    await selectInEditor(app, "alpha");
    await app.click(button("B"));
    assert.match(await editorHtml(app), /<b>alpha<\/b>/);
  });

  test("pasted text loses its common indent and stays text", async () => {
    await caretAtEnd(app);
    await pasteClipboard(
      app,
      { text: '  one\n    <two> & "three"  \n\n  four' },
      "return document.querySelector('.editor-area').textContent.includes('four')",
    );
    // Pasted at the end of a paragraph, the web view ends the paragraph at the first break.
    assert.match(
      await editorHtml(app),
      /one(<br>|<\/span><\/p>)  &lt;two&gt; &amp; "three"<br><br>four/,
    );
    assert.equal(await app.run("return document.querySelector('.editor-area two')"), null);
  });

  test("text offered only under an X text target, as xclip offers it, is pasted", async () => {
    for (const textTarget of ["UTF8_STRING", "STRING"]) {
      await caretAtEnd(app);
      await pasteClipboard(
        app,
        { text: `from ${textTarget} <x>`, textTarget },
        `return document.querySelector('.editor-area').textContent.includes('from ${textTarget}')`,
      );
      assert.match(await editorHtml(app), new RegExp(`from ${textTarget} &lt;x&gt;`));
    }
  });

  test("a link is inserted, edited, opened with Ctrl without a popover, and removed", async () => {
    await selectInEditor(app, "beta");
    await app.click(button("+ Link"));
    assert.equal(
      await app.run("return document.querySelector('input[placeholder=\"Visible label\"]').value"),
      "beta",
    );
    await app.type("input[type='url']", "example.org");
    await app.click(button("Insert"));
    const link = "a.inline-link";
    assert.equal(
      await app.run(`return document.querySelector('${link}').outerHTML`),
      `<a href="https://example.org" target="_blank" rel="noreferrer" class="inline-link" contenteditable="false">beta <span class="inline-link-icon">\u2197</span></a>`,
    );
    assert.equal(await app.run(`return document.querySelector('${link}').nextSibling.data`), zwsp);

    await app.click(link);
    await app.waitFor("return document.querySelector('.z-\\\\[120\\\\]') !== null");
    await app.click(button("Edit link"));
    await app.run(
      "document.querySelector('input[placeholder=\"Visible label\"]').select(); return null;",
    );
    await app.type("input[placeholder='Visible label']", "site");
    await app.click(button("Insert"));
    assert.equal(
      await app.run(`return document.querySelector('${link}').textContent`),
      "site \u2197",
    );

    const element = await app.find(link);
    await app.actions([
      { type: "key", id: "keyboard", actions: [{ type: "keyDown", value: "\uE009" }] },
      {
        type: "pointer",
        id: "mouse",
        actions: [
          {
            type: "pointerMove",
            origin: { "element-6066-11e4-a52e-4f735466cecf": element },
            x: 0,
            y: 0,
          },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
    assert.equal(await app.run("return document.querySelector('.z-\\\\[120\\\\]')"), null);
    assert.match(await app.run("return location.href"), /^app:\/\/localhost\//);
    await waitUntil(() => webHandler.opened().length > 0, 10000, "the web handler");
    assert.deepEqual(
      webHandler.opened().map((address) => new URL(address).href),
      ["https://example.org/"],
    );

    await app.click(link);
    await app.click(button("Remove link (keep text)"));
    assert.equal(await app.run(`return document.querySelector('${link}')`), null);
    assert.match(await editorHtml(app), /alpha<\/b> <br>\u200bsite\u200b/);
  });

  test("the link popover closes on Escape and on a resize; a hovered link's title is stored", async () => {
    await caretAtEnd(app);
    await app.click(button("+ Link"));
    assert.equal(
      await app.run("return document.querySelector('[aria-labelledby=tv-link-title]')"),
      null,
    );

    await selectInEditor(app, "alpha");
    await app.click(button("+ Link"));
    await app.type("input[type='url']", "https://example.org/case");
    await app.click(button("Insert"));
    await app.hover("a.inline-link");
    assert.equal(
      await app.run("return document.querySelector('a.inline-link').title"),
      "Link: https://example.org/case",
    );
    await app.type(".editor-area", "!");
    await waitForStored(home.home, (state) =>
      state.notes.some((n) => n.bodyHtml.includes('title="Link: https://example.org/case"')),
    );

    const popoverShown = "return document.querySelector('.z-\\\\[120\\\\]') !== null";
    await app.click("a.inline-link");
    await app.waitFor(popoverShown);
    await app.pressKey("\uE00C");
    assert.equal(await app.run(popoverShown), false);
    await app.click("a.inline-link");
    await app.waitFor(popoverShown);
    const { width, height } = await app.windowRect();
    await app.setWindowRect({ width: width - 100, height });
    await app.waitFor(`${popoverShown} === false`);
    await app.setWindowRect({ width, height });
  });

  test("a pasted image is boxed, selected, moved and deleted; its text is not pasted", async () => {
    const png = join(home.home, "noise.png");
    writeFileSync(png, noisePng(120, 120));
    const boxes = "document.querySelectorAll('.note-image-wrap')";
    for (const count of [1, 2]) {
      await caretAtEnd(app);
      await pasteClipboard(app, { text: "not pasted", png }, `return ${boxes}.length === ${count}`);
    }
    const box = await app.run(`return ${boxes}[1].outerHTML`);
    assert.match(
      box,
      /^<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="img-[0-9a-f-]{36}" style="width: 420px; height: 240px;" data-selected="1"><img src="data:image\/png;base64,[^"]{4000,}" alt="Pasted image"><\/div>$/,
    );
    assert.deepEqual(await app.run(`return [...${boxes}].map((b) => b.dataset.selected ?? null)`), [
      null,
      "1",
    ]);
    assert.doesNotMatch(await editorHtml(app), /not pasted/);
    assert.equal(
      await app.run(
        `const box = ${boxes}[1]; return box.nextElementSibling.outerHTML + '|' + box.nextElementSibling.nextSibling.data`,
      ),
      `<p><br></p>|${zwsp}`,
    );
    // What is stored is what the web view itself serialises.
    const html = await editorHtml(app);
    await waitForStored(home.home, (state) => state.notes.some((n) => n.bodyHtml === html));

    const siblings = `const box = ${boxes}[1]; return [[...box.parentNode.children].indexOf(box), box.dataset.selected]`;
    const [at] = await app.run(siblings);
    await app.click(button("Up"));
    assert.deepEqual(await app.run(siblings), [at - 1, "1"]);
    await app.click(button("Delete"));
    assert.equal(await app.run(`return ${boxes}.length`), 1);
    assert.equal(await app.run("return document.querySelector('.z-\\\\[126\\\\]')"), null);
  });

  test("after a restart every note, title, body and the font size are as they were", async () => {
    await app.click(button("A+"));
    await app.click(button("A+"));
    const shown = async () => ({
      body: await editorHtml(app),
      titles: await listTitles(app),
      size: await app.run(
        "return document.querySelector('.editor-area').style.getPropertyValue('--tv-editor-size')",
      ),
    });
    await app.type(".editor-area", "Z");
    const before = await shown();
    assert.equal(before.size, "18px");
    // Closing at once: the pending save is flushed on close.
    app.pressKeys("ctrl+q");
    await waitForStored(home.home, (state) => state.notes.some((n) => n.bodyHtml === before.body));
    await app.close();

    app = await openApp(home.home);
    await app.waitFor("return document.querySelector('.editor-area') !== null");
    assert.deepEqual(await shown(), before);
    const state = readStoredState(home.home);
    assert.equal(state.editorFontSize, 18);
    assert.deepEqual(
      state.notes.map((n) => n.title),
      ["Case notes", "Untitled note"],
    );
  });

  test("deleting a note that is not active, then the active one, then the last", async () => {
    await app.click(button("+ New"));
    await app.waitFor(
      "return document.querySelectorAll('.max-h-\\\\[35vh\\\\] > div').length === 3",
    );
    const deleteEntry = async (position) => {
      await app.click(
        `//div[contains(@class,'max-h-[35vh]')]/div[${position}]/button[@aria-label='Note options']`,
      );
      await app.click(button("Delete note"));
      assert.match(
        await app.run("return document.querySelector('[role=dialog]').textContent"),
        /Delete note\?/,
      );
      await app.click(button("Yes, delete"));
    };
    // The list: new note, "Case notes", "Untitled note"; the new note is active.
    await deleteEntry(3);
    assert.deepEqual(await listTitles(app), ["Untitled note", "Case notes"]);
    assert.equal(await editorHtml(app), "<p></p>");
    await deleteEntry(1);
    assert.deepEqual(await listTitles(app), ["Case notes"]);
    assert.match(await editorHtml(app), /alpha/);
    await deleteEntry(1);
    assert.match(await app.run("return document.body.textContent"), /No note open\./);
    await waitForStored(
      home.home,
      (state) => state.notes.length === 0 && state.activeNoteId === null,
    );
  });
});

describe("a new note's empty body in the real window", () => {
  const home = temporaryHome();
  let app;
  before(async () => {
    app = await openApp(home.home);
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("the first line typed after a click into it is inside its paragraph", async () => {
    await app.click(button("Create a note"));
    await app.waitFor("return document.querySelector('.editor-area') !== null");
    await app.click(".editor-area");
    app.typeKeys("first line");
    await app.waitFor("return document.querySelector('.editor-area').textContent === 'first line'");
    assert.equal(await editorHtml(app), "<p>first line</p>");
    await waitForStored(home.home, (state) => state.notes[0].bodyHtml === "<p>first line</p>");
  });
});

describe("a stored body from elsewhere", () => {
  let app;
  let home;
  before(async () => {
    const hostile =
      "<p onclick=\"document.body.dataset.ran = 'click'\">Click me</p>" +
      '<img src="x" onerror="document.body.dataset.ran = \'onerror\'">' +
      "<script>document.body.dataset.ran = 'script'</script>" +
      '<p><a class="inline-link" href="javascript:document.body.dataset.ran=\'link\'">js link</a></p>';
    home = seededHome(oneNoteWorkspace({ title: "From elsewhere", bodyHtml: hostile }));
    app = await openApp(home.home);
    await app.waitFor("return document.querySelector('.editor-area') !== null");
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("opens without running anything and keeps its text", async () => {
    await app.click("//p[normalize-space()='Click me']");
    await app.click("a.inline-link");
    await sleep(200);
    assert.equal(await app.run("return document.body.dataset.ran ?? null"), null);
    assert.equal(
      await app.run("return document.querySelector('.editor-area').textContent"),
      "Click mejs link",
    );
    assert.equal(
      await app.run(
        "return document.querySelector('.editor-area [onclick], .editor-area [onerror], .editor-area script, .editor-area [href^=javascript]')",
      ),
      null,
    );
  });
});
