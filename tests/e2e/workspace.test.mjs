import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import {
  liveWorkspaceShown,
  openApp,
  selectInEditor,
  sleep,
  startSession,
  stateFileOf as stateOf,
  storeOf,
  waitUntil,
} from "./webdriver.mjs";

const firstStartState = `{
  "activeNoteId": null,
  "activeNotebookId": "nb-default",
  "builtinLabels": [
    {
      "color": "#1e6b1e",
      "id": "rule",
      "name": "Rule"
    },
    {
      "color": "#1a5098",
      "id": "fact",
      "name": "Fact"
    },
    {
      "color": "#b45309",
      "id": "hypothesis",
      "name": "Hypothesis"
    }
  ],
  "customLabels": [],
  "editorFontSize": 16,
  "notebooks": [
    {
      "id": "nb-default",
      "name": "General"
    }
  ],
  "notes": [],
  "uploads": [],
  "version": 3
}`;

async function openWorkspace(app) {
  await app.navigate();
  await app.waitFor(liveWorkspaceShown);
}

describe("workspace in the real window", () => {
  test("the first start writes the default workspace at once, pretty and sorted", async () => {
    const app = await startSession();
    try {
      await openWorkspace(app);
      const path = stateOf(app.home);
      for (let i = 0; i < 50 && !existsSync(path); ++i) await sleep(100);
      assert.equal(readFileSync(path, "utf8"), firstStartState);
    } finally {
      await app.close();
    }
  });

  test("a restart shows the stored workspace and leaves a usable file as it was", async () => {
    const app = await startSession();
    try {
      const stored = firstStartState.replace('"editorFontSize": 16', '"editorFontSize": 20');
      mkdirSync(storeOf(app.home), { recursive: true });
      writeFileSync(stateOf(app.home), stored);
      await openWorkspace(app);
      await sleep(700);
      assert.equal(readFileSync(stateOf(app.home), "utf8"), stored);
    } finally {
      await app.close();
    }
  });

  test("a state file nested too deep to load is refused and kept as it is", async () => {
    const app = await startSession();
    try {
      const levels = 100000;
      const deep = `{"version":3,"x":${"[".repeat(levels)}${"]".repeat(levels)}}`;
      mkdirSync(storeOf(app.home), { recursive: true });
      writeFileSync(stateOf(app.home), deep);
      await openWorkspace(app);
      const refusal = await app.run(
        `return window.__SHELL_BRIDGE__.invoke("get_tessivar_state").then(() => "loaded", (e) => e);`,
      );
      assert.equal(
        refusal,
        "nesting too deep: more than 1000 levels of arrays and objects at line 1, column 1017",
      );
      assert.equal(await app.run("return document.title"), "TessiVar Orvel");
      assert.equal(readFileSync(stateOf(app.home), "utf8"), deep);
    } finally {
      await app.close();
    }
  });

  test("closing the window waits for the page's last save", async () => {
    const app = await startSession();
    try {
      await openWorkspace(app);
      await app.run(`
        window.__SHELL_BRIDGE__.onCloseRequested(() =>
          new Promise((done) => setTimeout(done, 300)).then(() =>
            window.__SHELL_BRIDGE__.invoke("save_tessivar_state", { state: { closing: "saved" } })));
        return null;`);
      app.pressKeys("ctrl+q");
      for (let i = 0; i < 50; ++i) {
        if (readFileSync(stateOf(app.home), "utf8").includes("closing")) break;
        await sleep(100);
      }
      assert.equal(readFileSync(stateOf(app.home), "utf8"), '{\n  "closing": "saved"\n}');
    } finally {
      await app.close();
    }
  });

  // The body is serialised from the kept markup of the editor's children; every save must hold
  // exactly what the web view serialises, whatever the edit.
  test("every kind of edit is saved as the editor's own HTML", async () => {
    const image = `<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="img-1"><img src="data:image/png;base64,${"iVBORw0KGgo".repeat(2000)}" alt="Pasted image"></div>`;
    const home = seededHome(
      oneNoteWorkspace({
        title: "Edits",
        bodyHtml: `<p>first &amp; <b>bold</b></p><p>second</p>${image}<p>third<br>\u200bline</p><p>last</p>`,
      }),
    );
    const app = await openApp(home.home);
    const caretIn = (at) =>
      `{ const p = document.querySelectorAll('.editor-area > p')[${at}];
         getSelection().collapse(p.lastChild, p.lastChild.length ?? p.lastChild.childNodes.length); }`;
    const edits = [
      ["typing", `${caretIn(1)} document.execCommand('insertText', false, 'x & <y>');`],
      [
        "typing in two paragraphs",
        `${caretIn(0)} document.execCommand('insertText', false, 'a');
        ${caretIn(3)} document.execCommand('insertText', false, 'b');`,
      ],
      [
        "a new paragraph",
        `${caretIn(1)} document.execCommand('insertParagraph');
        document.execCommand('insertText', false, 'new');`,
      ],
      [
        "bold",
        `${caretIn(0)} getSelection().modify('extend', 'backward', 'word');
        document.execCommand('bold');`,
      ],
      [
        "a deleted paragraph",
        `${caretIn(2)} getSelection().modify('extend', 'backward', 'paragraph');
        document.execCommand('delete'); document.execCommand('delete');`,
      ],
      [
        "an image moved",
        `const box = document.querySelector('.note-image-wrap');
        box.parentNode.insertBefore(box, box.parentNode.firstChild);`,
      ],
      ["undo", `document.execCommand('undo'); document.execCommand('undo');`],
    ];
    try {
      await app.waitFor("return document.querySelector('.editor-area p') !== null");
      await app.run("document.querySelector('.editor-area').focus(); return null;");
      for (const [name, edit] of edits) {
        const html = await app.run(`${edit}
          const editor = document.querySelector('.editor-area');
          editor.dispatchEvent(new InputEvent('input', { bubbles: true }));
          return editor.innerHTML;`);
        await waitUntil(
          () => JSON.parse(readFileSync(stateOf(home.home), "utf8")).notes[0].bodyHtml === html,
          10000,
          `the save after ${name}`,
        );
      }
    } finally {
      await app.close();
      home.remove();
    }
  });

  // A large body enters the editor in pieces; a save before the last is in holds all of it.
  test("typing while a large body still enters the editor saves the whole body", async () => {
    const bodyHtml = '<p>Arrêt "62019CJ0311" – § 𝔄\ttab</p>'.repeat(20000) + "<p>last words</p>";
    const home = seededHome(oneNoteWorkspace({ title: "Big", bodyHtml }));
    const app = await openApp(home.home);
    const last = "document.querySelector('.editor-area').lastElementChild?.textContent";
    try {
      await app.waitFor("return document.querySelector('.editor-area p') !== null");
      const typedWhileEntering = await app.run(`
        const first = document.querySelector('.editor-area p');
        first.parentNode.focus();
        getSelection().collapse(first.firstChild, 5);
        document.execCommand('insertText', false, 'Z');
        first.dispatchEvent(new InputEvent('input', { bubbles: true }));
        return ${last} !== 'last words';`);
      assert.ok(typedWhileEntering, "the body was still entering the editor");
      const expected = bodyHtml.replace("Arrêt", "ArrêtZ");
      await waitUntil(
        () => JSON.parse(readFileSync(stateOf(home.home), "utf8")).notes[0].bodyHtml === expected,
        20000,
        "the save of the whole body",
      );
      await app.waitFor(`return ${last} === 'last words'`, 60000);
      assert.equal(
        await app.run(
          "return document.querySelector('.editor-area').innerHTML === arguments[0]",
          expected,
        ),
        true,
      );
    } finally {
      await app.close();
      home.remove();
    }
  });

  // A large body is parsed a stretch at a time; the editor ends up with the nodes the web view
  // makes of it parsed whole, markup that a cut would change included.
  test("a large body of misnested and unclosed markup enters as the whole body's parse", async () => {
    const block =
      "<p>a<b>bold</p><p>carried</b> on</p><p>and on</p><div><p>in</p><p>a wrapper</p></div>" +
      "<ul><li><p>one</p><li>two</ul><table><tr><td>cell</td></tr>out<p>fostered</p></table>" +
      `<div>${"<p>Paragraph of the judgment in a division.</p>".repeat(8)}</div><p>open<p>next`;
    const bodyHtml = block.repeat(3000) + "<p>last words</p>";
    const home = seededHome(oneNoteWorkspace({ title: "Tangled", bodyHtml }));
    const app = await openApp(home.home);
    try {
      await app.waitFor(
        "return document.querySelector('.editor-area')?.lastElementChild?.textContent === 'last words'",
        60000,
      );
      assert.equal(
        await app.run(
          `const whole = new DOMParser().parseFromString(arguments[0], "text/html").body;
           return document.querySelector('.editor-area').innerHTML === whole.innerHTML;`,
          bodyHtml,
        ),
        true,
      );
    } finally {
      await app.close();
      home.remove();
    }
  });

  // The page sends only what changed since its last save; the store must still write exactly what
  // it writes for the whole state.
  test("a large workspace's saves store exactly the bytes of the whole state", async () => {
    const paragraph = '<p>Arrêt "62019CJ0311" – § 𝔄\ttab</p><p>plain text</p>';
    const state = oneNoteWorkspace({
      title: "Big",
      bodyHtml: paragraph.repeat(40000) + "<p>last words</p>",
    });
    for (let i = 2; i <= 30; ++i)
      state.notes.push({
        ...state.notes[0],
        id: `note-${i}`,
        title: `Note ${i}`,
        bodyHtml: `<p>${i}</p>`,
      });
    const home = seededHome(state);
    const app = await openApp(home.home);
    try {
      await app.waitFor(
        "return document.querySelector('.editor-area').lastElementChild?.textContent === 'last words'",
        60000,
      );
      const typed = async (text, word) => {
        await selectInEditor(app, word);
        await app.run("getSelection().collapseToEnd(); return null;");
        await app.type(".editor-area", text);
        await waitUntil(
          () => readFileSync(stateOf(home.home), "utf8").includes(word + text),
          10000,
          "the save",
        );
      };
      const wholeStateBytes = () =>
        app.run(`const state = await __SHELL_BRIDGE__.invoke("get_tessivar_state");
          await __SHELL_BRIDGE__.invoke("save_tessivar_state", { state });
          return null;`);
      // The first save sends the whole state, the second only the typed stretch.
      for (const [text, word] of [
        ["X", "last words"],
        ["Y", "last wordsX"],
      ]) {
        await typed(text, word);
        await sleep(600);
        const stored = readFileSync(stateOf(home.home), "utf8");
        await wholeStateBytes();
        assert.equal(stored, readFileSync(stateOf(home.home), "utf8"));
      }
      const stored = JSON.parse(readFileSync(stateOf(home.home), "utf8"));
      assert.equal(stored.notes.length, 30);
      assert.ok(stored.notes[0].bodyHtml.endsWith("<p>last wordsXY</p>"));
      assert.ok(stored.notes[0].bodyHtml.startsWith(paragraph.repeat(40000)));
    } finally {
      await app.close();
      home.remove();
    }
  });
});
