import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import { buildDir, sleep, startSession, storeOf } from "./webdriver.mjs";

const fromUi = createRequire(join(resolve(import.meta.dirname, "../../ui"), "package.json"));
const JSZip = fromUi("jszip");

const button = (text) => `//button[normalize-space()='${text}']`;
const png2x1 =
  "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAAEElEQVR4nGM4YWMDRww4OQArRg8B";
const failed = "Export failed. Please try again.";

const body =
  '<p>Tax = 2</p><p><span class="inline-tag-custom" contenteditable="false" data-label-type="builtin" ' +
  'data-builtin-label="rule" data-label-name="Rule" style="background: rgba(30, 107, 30, 0.18);">a rule</span> ' +
  '<span class="inline-tag-custom" contenteditable="false" data-label-type="custom" data-custom-label="lbl-client" ' +
  'data-custom-label-name="Client" style="background: rgba(1, 2, 3, 0.14);">a claim</span> ' +
  '<a href="https://eur-lex.europa.eu/" target="_blank" rel="noreferrer" class="inline-link" contenteditable="false">' +
  'EUR-Lex <span class="inline-link-icon">↗</span></a></p>' +
  `<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="img-1" ` +
  `style="width: 420px; height: 240px;"><img src="${png2x1}" alt="Pasted image"></div><p>After</p>`;

/** A home whose workspace holds one note with labels, a link and a picture. */
const noteHome = () =>
  seededHome(oneNoteWorkspace({ title: "Smith v. Jones (2020)", bodyHtml: body }));

/** The application on the seeded note, its save dialog answered with `save` (JSON). */
async function openOnNote(home, save) {
  const app = await startSession({ home: home.home, args: ["--dialog-answer", save] });
  await app.navigate();
  await app.waitFor("return document.querySelector('.editor-area')?.textContent.includes('After')");
  // Keeps the messages the export shows; the native box still gets each one.
  await app.run(`window.shownMessages = [];
    const alert = window.alert;
    window.alert = (message) => { window.shownMessages.push(String(message)); alert.call(window, message); };
    return null;`);
  return app;
}

/** Waits until the shell has written the file (whole, replacing the target at once). */
async function waitForFile(path) {
  for (let tries = 0; !existsSync(path); tries++) {
    if (tries === 100) assert.fail(`${path} was never written`);
    await sleep(100);
  }
}

async function exportAs(app, item) {
  await app.click(button("Export Word"));
  await app.click(button(item));
  assert.equal(
    await app.run(`return document.evaluate("${button(item)}", document).iterateNext()`),
    null,
  );
}

describe("Word export in the real window", () => {
  const folder = mkdtempSync(join(tmpdir(), "tessivar-export-"));
  const chosen = join(folder, "chosen.doc");
  const home = noteHome();
  let app;
  before(async () => {
    app = await openOnNote(home, `save=${JSON.stringify(chosen)}`);
  });
  after(async () => {
    await app.close();
    home.remove();
    rmSync(folder, { recursive: true, force: true });
  });

  test("exports .doc from the editor's current content to the chosen path", async () => {
    await app.run(`const editor = document.querySelector('.editor-area');
      editor.focus();
      getSelection().selectAllChildren(editor);
      getSelection().collapseToEnd();
      return null;`);
    await app.type(".editor-area", " typed now");
    await exportAs(app, "Export .doc");
    await waitForFile(chosen);
    const text = readFileSync(chosen, "utf8");
    assert.ok(text.startsWith("\n<html>"));
    assert.match(text, /<title>Smith v\. Jones \(2020\)<\/title>/);
    assert.match(text, /<h1>Smith v\. Jones \(2020\)<\/h1>/);
    assert.match(text, /<p>After typed now<\/p>/);
    assert.match(text, /<p>Tax = 2<\/p>/);
    assert.match(text, /background-color: rgb\(206, 222, 206\)[^"]*">a rule/);
    assert.match(text, /background-color: rgb\(226, 212, 251\)[^"]*">a claim/);
    assert.match(
      text,
      /class="inline-link"[^>]*style="[^"]*background-color: rgb\(222, 222, 222\)/,
    );
    assert.ok(text.includes(`src="${png2x1}"`));
    assert.match(text, /Label color guide[\s\S]*background:rgb\(226,212,251\)[^>]*>Client</);
    assert.deepEqual(await app.run("return window.shownMessages"), []);
  });

  test("exports .docx as WordprocessingML to the chosen path", async () => {
    rmSync(chosen);
    await exportAs(app, "Export .docx");
    await waitForFile(chosen);
    const zip = await JSZip.loadAsync(readFileSync(chosen));
    const document = await zip.file("word/document.xml").async("string");
    assert.match(document, /Smith v\. Jones \(2020\)/);
    assert.match(document, /w:fill="CEDECE"[\s\S]*?>a rule</);
    assert.match(document, /typed now/);
    assert.equal(Object.keys(zip.files).filter((name) => name.startsWith("word/media/")).length, 1);
    assert.match(await zip.file("word/header1.xml").async("string"), /Label color guide/);
    assert.deepEqual(await app.run("return window.shownMessages"), []);
  });
});

test("the start bundle holds no .docx writer; it is a chunk of its own", () => {
  const assets = join(buildDir, "ui/dist/assets");
  const holdsWriter = (name) =>
    readFileSync(join(assets, name), "utf8").includes(
      "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    );
  const scripts = readdirSync(assets).filter((name) => name.endsWith(".js"));
  const entry = readFileSync(join(buildDir, "ui/dist/index.html"), "utf8").match(
    /assets\/([^"]+\.js)/,
  )[1];
  assert.equal(holdsWriter(entry), false);
  assert.deepEqual(scripts.filter(holdsWriter).length, 1);
});

describe("Word export that cannot be saved", () => {
  const home = noteHome();
  after(() => home.remove());

  const storeFiles = () => readdirSync(storeOf(home.home));

  test("a save the permission table refuses shows the failure with its reason and writes nothing", async () => {
    const app = await openOnNote(home, `save=${JSON.stringify("Smith v Jones 2020.doc")}`);
    try {
      await exportAs(app, "Export .doc");
      const [message] = await app.waitFor(
        "return window.shownMessages.length && window.shownMessages",
      );
      assert.match(
        message,
        new RegExp(
          `^${failed.replace(".", "\\.")}\\nforbidden path: Smith v Jones 2020\\.doc is outside the file-system scope$`,
        ),
      );
      assert.equal(existsSync(join(process.cwd(), "Smith v Jones 2020.doc")), false);
    } finally {
      await app.close();
    }
  });

  test("a cancelled dialog shows the failure message alone", async () => {
    const before = storeFiles();
    const app = await openOnNote(home, "message=null");
    try {
      await exportAs(app, "Export .docx");
      assert.deepEqual(
        await app.waitFor("return window.shownMessages.length && window.shownMessages"),
        [failed],
      );
      assert.deepEqual(storeFiles(), before);
    } finally {
      await app.close();
    }
  });
});
