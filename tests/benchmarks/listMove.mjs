// List move benchmark: the first key typed into an older note, which moves it to the top of the
// notes list, beside the first key into the note at the top, which changes the same dates and
// stays, and the key after the move, which moves nothing. The note is opened from the list's row
// given (5 unless told), the key sent through X. Per key: the longest the page's thread was held
// (a chain of zero-delay timers), the time from the key press to the end of the frame that shows
// it, and the processor time of the web process's and the shell's main threads in the 300 ms after
// the press (before the save's pause ends).
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/listMove.mjs [rounds] [row] [notes…]
// with TESSIVAR_BUILD=DIR to measure another build; 15 rounds, row 5, 10 and 10,000 notes without.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { archiveWorkspace, seededHome } from "../e2e/seed.mjs";
import { processTree } from "../e2e/processes.mjs";
import { applicationWindow, sleep, startSession } from "../e2e/webdriver.mjs";
import { showOpenNote } from "./openNote.mjs";
import { stallProbe } from "./pageStall.mjs";

const args = process.argv.slice(2);
const rounds = Number(args[0] ?? 15);
const row = Number(args[1] ?? 5);
const noteCounts = args.length > 2 ? args.slice(2).map(Number) : [10, 10000];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const nameOf = (pid) => readFileSync(`/proc/${pid}/comm`, "utf8").trim();
const mainThreadMs = (pid) =>
  Number(readFileSync(`/proc/${pid}/task/${pid}/schedstat`, "utf8").split(" ")[0]) / 1e6;

const list = ".tessivar-left-panel .max-h-\\[35vh\\]";
const titleField = 'input[placeholder="Note title"]';

// Each key press is timed to the end of the frame after its input: a timer set in the next
// animation frame's callback runs once that frame's style, layout and paint are done. (Not a
// message channel: each one left open makes every later frame of the page cost more.)
const probe = `${stallProbe}
  window.__keys = [];
  let pressed = 0;
  document.addEventListener("keydown", () => { pressed = performance.now(); }, true);
  document.addEventListener("input", () => {
    const start = pressed;
    requestAnimationFrame(() => {
      const frame = performance.now();
      setTimeout(() =>
        window.__keys.push({ toFrame: frame - start, toFrameEnd: performance.now() - start }));
    });
  });
  return null;`;

/** Opens the note at `row` of the list with the keyboard's click and puts the caret in its body. */
async function openRow(app, row) {
  const title = await app.run(
    `document.activeElement?.blur();
    const entry = document.querySelectorAll(arguments[0] + " > div")[arguments[1]];
    entry.querySelector("button").click();
    return entry.querySelector("span").textContent;`,
    list,
    row,
  );
  await app.waitFor(
    `return document.querySelector('${titleField}').value === ${JSON.stringify(title)}`,
  );
  // The blur's save and the selection's are done before the key.
  await sleep(700);
  await app.run(`const editor = document.querySelector(".editor-area");
    editor.focus();
    const range = document.createRange();
    range.setStart(editor.querySelector("p").firstChild, 0);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return null;`);
  return title;
}

const topTitle = (app) =>
  app.run(`return document.querySelector(arguments[0] + " > div span").textContent;`, list);

async function timedKey(app, threads) {
  const before = threads.map(mainThreadMs);
  await app.run("__stall.start(); return null;");
  execFileSync("xdotool", ["key", "a"]);
  await sleep(300);
  const cpu = threads.map((pid, i) => mainThreadMs(pid) - before[i]);
  const stall = await app.run("return __stall.stop();");
  const key = await app.run("return window.__keys.at(-1);");
  return { stall, ...key, web: cpu[0], shell: cpu[1] };
}

async function measure(noteCount) {
  const home = seededHome(
    archiveWorkspace(noteCount, {
      bodyOf: (i) =>
        `<p>Body of note ${i}: the referring court asks whether the directive applies.</p>`,
      activeNoteId: `note-${noteCount - 1}`,
    }),
  );
  const app = await startSession({ home: home.home });
  try {
    await showOpenNote(app);
    await app.run(probe);
    const processes = processTree(app.driverPid);
    const threads = [
      processes.find((pid) => nameOf(pid).startsWith("WebKitWebProces")),
      processes.find((pid) => nameOf(pid).startsWith("tessivar-harnes")),
    ];
    execFileSync("xdotool", ["windowfocus", "--sync", applicationWindow()]);
    const moving = [];
    const onTop = [];
    const still = [];
    for (let round = 0; round < rounds; round += 1) {
      const title = await openRow(app, row);
      moving.push(await timedKey(app, threads));
      if ((await topTitle(app)) !== title) throw new Error(`${title} did not move to the top`);
      still.push(await timedKey(app, threads));
      await sleep(700);
      // The first key into the note at the top, which stays there: its dates change as they do
      // when a note moves.
      await openRow(app, 1);
      const top = await openRow(app, 0);
      onTop.push(await timedKey(app, threads));
      if ((await topTitle(app)) !== top) throw new Error(`${top} left the top`);
      await sleep(700);
    }
    return { moving, onTop, still };
  } finally {
    await app.close();
    home.remove();
  }
}

const fields = ["stall", "toFrame", "toFrameEnd", "web", "shell"];
const row_ = (notes, kind, keys) =>
  `| ${notes.toLocaleString("en")} | ${kind} | ${fields
    .map((field) => `${median(keys.map((key) => key[field])).toFixed(1)}`)
    .join(" | ")} | ${Math.max(...keys.map((key) => key.stall)).toFixed(1)} |`;

console.log(`${rounds} rounds, the note opened from row ${row}; medians in ms`);
console.log(
  "| notes | key | longest page stall | key to frame start | key to frame end | web main thread CPU | shell main thread CPU | worst stall |",
);
console.log("|---|---|---|---|---|---|---|---|");
for (const noteCount of noteCounts) {
  const { moving, onTop, still } = await measure(noteCount);
  console.log(row_(noteCount, "moves the note", moving));
  console.log(row_(noteCount, "first key, on top", onTop));
  console.log(row_(noteCount, "moves nothing", still));
}
