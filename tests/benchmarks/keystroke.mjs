// Keystroke benchmark: in the real window, the time from a key press in a note to the next frame
// after the editor has handled it and saved the body (the page's figure), and from a key sent
// through X to the first changed pixels of the editor, for a small note in workspaces of 10, 1,000
// and 10,000 notes, for a note holding 10 MB of pasted images in a workspace of 40 notes and for a
// note holding 900 label spans; beside the same keystrokes in a bare content-editable element with
// no handlers in the same window (the floor). Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/keystroke.mjs [keystrokes]
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { noisePng } from "../e2e/fixtures/png.mjs";
import { startSession, temporaryHome } from "../e2e/webdriver.mjs";
import { keyToPixel } from "./keyToPixel.mjs";

const keystrokes = Number(process.argv[2] ?? 200);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const imageBox = (index, png) =>
  `<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="img-bench-${index}" ` +
  `style="width: 420px; height: 240px;"><img src="data:image/png;base64,${png.toString("base64")}" alt="Pasted image"></div>`;

function workspace(noteCount, body) {
  const notes = Array.from({ length: noteCount }, (_, i) => ({
    id: `note-${i}`,
    notebookId: "nb-default",
    title: `Note ${i}`,
    bodyHtml: i === 0 ? body : `<p>Short note ${i}.</p>`,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: new Date(Date.UTC(2026, 0, 1, 0, i)).toISOString(),
  }));
  return { version: 3, notes, activeNoteId: "note-0" };
}

// Records, for every key press, the time to the frame after the input event's handlers, and the
// time the input event's handlers themselves take (the editor's save and the redraw it causes).
const probe = `
  window.__latencies = [];
  window.__handling = [];
  let pressed = 0;
  let inputStart = 0;
  document.addEventListener("keydown", () => { pressed = performance.now(); }, true);
  window.addEventListener("input", () => { inputStart = performance.now(); }, true);
  document.addEventListener("input", () => {
    const start = pressed;
    window.__handling.push(performance.now() - inputStart);
    requestAnimationFrame(() => window.__latencies.push(performance.now() - start));
  });
  return null;`;

async function typeInto(app, selector) {
  await app.run(
    `const target = document.querySelector(arguments[0]);
     target.focus();
     getSelection().selectAllChildren(target);
     getSelection().collapseToEnd();
     window.__latencies = [];
     window.__handling = [];
     return null;`,
    selector,
  );
  const window = execFileSync("xdotool", ["search", "--name", "^TessiVar Orvel$"])
    .toString()
    .trim()
    .split("\n")[0];
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  execFileSync("xdotool", ["type", "--delay", "40", "a".repeat(keystrokes)]);
  await app.waitFor(`return window.__latencies.length >= ${keystrokes}`, 120000);
  return {
    frame: median(await app.run("return window.__latencies")),
    handling: median(await app.run("return window.__handling")),
  };
}

async function measure(name, noteCount, body) {
  const home = temporaryHome();
  const store = join(home.home, "Library/Application Support/tessivar");
  mkdirSync(store, { recursive: true });
  writeFileSync(join(store, "tessivar_state.json"), JSON.stringify(workspace(noteCount, body)));
  const app = await startSession({ home: home.home });
  try {
    await app.navigate();
    await app.waitFor("return document.querySelector('.editor-area') !== null", 60000);
    await app.run(probe);
    const editor = await typeInto(app, ".editor-area");
    const editorPixels = await keyToPixel(app, ".editor-area", 30);
    // The floor: the same body in a bare element over the page, no handlers of the application's.
    await app.run(
      `const bare = document.createElement("div");
       bare.id = "bare";
       bare.contentEditable = "true";
       bare.style.cssText = "position:fixed;inset:0;z-index:1000;background:white;overflow:auto";
       bare.innerHTML = document.querySelector(".editor-area").innerHTML;
       document.body.append(bare);
       return null;`,
    );
    const floor = await typeInto(app, "#bare");
    const floorPixels = await keyToPixel(app, "#bare", 30);
    console.log(
      `${name}: key to frame ${editor.frame.toFixed(1)} ms (floor ${floor.frame.toFixed(1)} ms, ratio ${(editor.frame / floor.frame).toFixed(2)}); ` +
        `input handling ${editor.handling.toFixed(1)} ms (floor ${floor.handling.toFixed(1)} ms); ` +
        `key to pixel through X ${editorPixels.toFixed(1)} ms (floor ${floorPixels.toFixed(1)} ms, ratio ${(editorPixels / floorPixels).toFixed(2)})`,
    );
  } finally {
    await app.close();
    home.remove();
  }
}

const images = Array.from({ length: 4 }, (_, i) => imageBox(i, noisePng(800, 781)));
const imageBody = `<p>Images follow.</p>${images.join("")}<p>End.</p>`;
const tint = "border-radius: 4px; padding: 0px 4px; -webkit-box-decoration-break: clone;";
const builtinSpan = (text) =>
  `<span class="inline-tag-custom" contenteditable="false" data-label-type="builtin" data-builtin-label="rule" ` +
  `data-label-name="Rule" title="Label: Rule" style="background: rgba(30, 107, 30, 0.18); color: rgb(17, 17, 17); ` +
  `font-weight: 500; ${tint}">${text}</span>`;
const customSpan = (text) =>
  `<span class="inline-tag-custom" contenteditable="false" data-custom-label="lbl-bench" data-custom-label-name="Ratio" ` +
  `title="Label: Ratio" style="background: rgba(18, 52, 86, 0.14); color: rgb(18, 52, 86); font-weight: 600; ${tint}">${text}</span>`;
const labelBody =
  Array.from(
    { length: 300 },
    (_, i) =>
      `<p>Passage ${i}: ${builtinSpan(`a rule ${customSpan("with a ratio")}`)} and ${customSpan("a ratio")}.</p>`,
  ).join("") + "<p>End.</p>";

console.log(`${keystrokes} keystrokes each; images body ${(imageBody.length / 1e6).toFixed(1)} MB`);
for (const notes of [10, 1000, 10000])
  await measure(
    `(a) small note, ${notes.toLocaleString("en")} notes`,
    notes,
    "<p>A small note.</p>",
  );
await measure("(b) 10 MB of images, 40 notes", 40, imageBody);
await measure("(c) 900 label spans, nested ones among them", 1, labelBody);
