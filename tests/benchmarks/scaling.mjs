// Scaling benchmark: the workspaces of a growing archive (10, 1,000 and 10,000 notes; one note of
// 20 MB; one of 50 MB), each in a fresh HOME, measured as the user sees them beside their floor:
//   start-up: the application, process start to the first frame showing the open note in the
//     window's pixels, and to the frame of the live workspace, beside the bare web-view window
//     showing the same body; on a first start, and on the usual one (after a session of the same
//     HOME that closed normally);
//   key to pixel: a key sent through X to the first changed pixels of the editor, beside the same
//     body in a bare editable element in the same window;
//   save round trip: the application's save of a typed character, from the key to the state file
//     replaced less the pause before a save, beside a raw write, fsync and rename of the bytes it
//     stored, in the same folder;
//   longest page stall: the longest the page's thread was held during a few keystrokes and their
//     save, beside the same keys typed into the bare editable, and 1.5 s with no keys at all;
//   PSS after typing: the whole process tree (the WebDriver process included, about 10 MiB).
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/scaling.mjs [runs] [case…]
// with TESSIVAR_BUILD=DIR to measure another build (the pixel probe is always this checkout's).
// `scaling.mjs 3 10 10,000`, for example, runs the 10- and the 10,000-note case three times.
// With --start-only, only start-up is measured.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { buildDir, sleep, startSession, stateFileOf, temporaryHome } from "../e2e/webdriver.mjs";
import { archiveWorkspace } from "../e2e/seed.mjs";
import { firstFrame, noteArea, oursLogged, previousSession } from "./firstFrame.mjs";
import { keyToPixel } from "./keyToPixel.mjs";
import { showOpenNote } from "./openNote.mjs";
import { stopCaretBlink } from "./steadyCaret.mjs";
import { pssKiB } from "./processMemory.mjs";
import { rawWriteMs } from "./rawWrite.mjs";
import { typedSave } from "./typedSave.mjs";

const args = process.argv.slice(2);
// The run count is the first word when it is a number; the cases follow.
const runs = /^\d+$/.test(args[0] ?? "") ? Number(args.shift()) : 3;
// Cases by the first word of their names ("10", "10,000", "one"…); all without.
const startOnly = args.includes("--start-only");
const chosen = args.filter((arg) => arg !== "--start-only");
const keys = 30;
const median = (values) =>
  values.length === 0 ? NaN : [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const build = buildDir;

const paragraph = (i) =>
  `<p>Paragraph ${i}: the referring court asks whether the directive precludes national rules ` +
  `that allow transfers without an adequate level of protection.</p>`;
const bodyOf = (bytes) => {
  const parts = [];
  for (let size = 0, i = 0; size < bytes; i += 1) {
    parts.push(paragraph(i));
    size += parts.at(-1).length;
  }
  return parts.join("");
};

const workspace = (noteCount, bodyBytes) =>
  archiveWorkspace(noteCount, {
    bodyOf: (i) => (i === 0 ? bodyOf(bodyBytes) : paragraph(i)),
    activeNoteId: "note-0",
  });

const cases = [
  { name: "10 notes", state: () => workspace(10, 2000) },
  { name: "1,000 notes", state: () => workspace(1000, 2000) },
  { name: "10,000 notes", state: () => workspace(10000, 2000) },
  { name: "one 20 MB note", state: () => workspace(1, 20e6) },
  { name: "one 50 MB note", state: () => workspace(1, 50e6) },
];

// One cache folder for every run, warmed before the first timed start: a fresh HOME would
// otherwise rebuild the media and font caches at each start.
const cache = join(tmpdir(), `tessivar-scaling-cache-${process.pid}`);
mkdirSync(cache, { recursive: true });

// The state file as the application saves it, members in ascending order at every depth: an
// archive of this size was written by it.
const savedForm = (state) =>
  JSON.stringify(
    state,
    (_, value) =>
      value && typeof value === "object" && !Array.isArray(value)
        ? Object.fromEntries(
            Object.keys(value)
              .sort()
              .map((key) => [key, value[key]]),
          )
        : value,
    2,
  );

function seed(state) {
  const home = temporaryHome();
  mkdirSync(join(stateFileOf(home.home), ".."), { recursive: true });
  writeFileSync(stateFileOf(home.home), savedForm(state));
  // No caret blink, so only typing changes the editor's pixels.
  stopCaretBlink(home.home);
  return home;
}

async function startUp(state) {
  const runsOf = { floor: [], first: [], usual: [] };
  const page = join(tmpdir(), `tessivar-scaling-${process.pid}.html`);
  const note = state.notes[0];
  writeFileSync(
    page,
    `<!doctype html><html><body style="margin:0"><h1>${note.title}</h1>${note.bodyHtml}</body></html>`,
  );
  const bare = (home) =>
    firstFrame(
      join(build, "tests/benchmarks/bare_window"),
      [`file://${page}`],
      { HOME: home, XDG_CACHE_HOME: cache },
      noteArea.floor,
    );
  // Run -1 only warms the cache. Each run: the bare window, a first start, and the usual start
  // (after a session of the same HOME that closed normally).
  for (let run = -1; run < runs; run += 1) {
    const home = seed(state);
    const env = { HOME: home.home, XDG_CACHE_HOME: cache };
    const floorMs = (await bare(home.home)).frame;
    if (run >= 0) {
      runsOf.floor.push(floorMs);
      runsOf.first.push(await firstFrame(...oursLogged, env, noteArea.ours));
      await previousSession(env);
      runsOf.usual.push(await firstFrame(...oursLogged, env, noteArea.ours));
    }
    home.remove();
  }
  rmSync(page, { force: true });
  const of = (kind, key) => median(runsOf[kind].map((result) => result[key]));
  return {
    floor: median(runsOf.floor),
    first: { frame: of("first", "frame"), live: of("first", "live") },
    usual: { frame: of("usual", "frame"), live: of("usual", "live") },
  };
}

const stallWatch = `const watch = { longest: 0 };
  window.__watch = watch;
  let last = performance.now();
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const now = performance.now();
    watch.longest = Math.max(watch.longest, now - last);
    last = now;
    if (!watch.stopped) channel.port2.postMessage(0);
  };
  channel.port2.postMessage(0);
  return null;`;

/** The longest stall while `work` runs and for 1.5 s after it (a save's pause and the save). */
async function watchedStall(app, work) {
  await app.run(stallWatch);
  await work();
  await sleep(1500);
  return app.run("__watch.stopped = true; return __watch.longest;");
}

async function typing(state) {
  const home = seed(state);
  const app = await startSession({ home: home.home });
  try {
    await showOpenNote(app);
    const ours = await keyToPixel(app, ".editor-area", keys);
    // A few more keys with the watch running, then their save.
    const stall = await watchedStall(app, () => keyToPixel(app, ".editor-area", 5));
    const pss = pssKiB(app.driverPid);
    const saves = [];
    const file = stateFileOf(home.home);
    for (let save = 0; save < 3; save += 1) {
      saves.push({
        ms: (await typedSave(app, ".editor-area", file)).ms,
        raw: rawWriteMs(readFileSync(file), join(dirname(file), "raw-write.json")),
      });
    }
    const saveMs = median(saves.map((save) => save.ms));
    const raw = median(saves.map((save) => save.raw));
    await app.run(`const bare = document.createElement("div");
       bare.id = "bare";
       bare.contentEditable = "true";
       bare.style.cssText = "position:fixed;inset:0;z-index:1000;background:white;overflow:auto;font:16px sans-serif";
       bare.innerHTML = document.querySelector(".editor-area").innerHTML;
       document.body.append(bare);
       return null;`);
    const floor = await keyToPixel(app, "#bare", keys);
    const bareStall = await watchedStall(app, () => keyToPixel(app, "#bare", 5));
    const idleStall = await watchedStall(app, () => sleep(0));
    return { ours, floor, stall, bareStall, idleStall, pss, saveMs, raw };
  } finally {
    await app.close();
    home.remove();
  }
}

const mib = (kiB) => `${(kiB / 1024).toFixed(0)} MiB`;
process.on("exit", () => rmSync(cache, { recursive: true, force: true }));
const cell = (ours, floor) =>
  `${ours.toFixed(0)} ms (${floor.toFixed(0)}, ${(ours / floor).toFixed(2)}×)`;
// First frame and live workspace, each with its ratio to the bare window.
const startCell = (start, floor) =>
  `${start.frame.toFixed(0)} ms ${(start.frame / floor).toFixed(2)}×, live ${start.live.toFixed(0)} ms ${(start.live / floor).toFixed(2)}×`;
console.log(`build: ${build}; start-up ${runs} runs, ${keys} keys each, medians`);
console.log(
  "| stored workspace | bare window | first start: first frame, live workspace | usual start: first frame, live workspace | key to pixel (bare editable) | save round trip (raw write+fsync+rename) | longest page stall, key and save (bare editable; idle) | PSS after typing |",
);
console.log("|---|---|---|---|---|---|---|---|");
for (const { name, state: make } of cases.filter(
  ({ name }) => chosen.length === 0 || chosen.includes(name.split(" ")[0]),
)) {
  const state = make();
  const start = await startUp(state);
  const starts = `| ${name} | ${start.floor.toFixed(0)} ms | ${startCell(start.first, start.floor)} | ${startCell(start.usual, start.floor)} |`;
  if (startOnly) {
    console.log(starts);
    continue;
  }
  const typed = await typing(state);
  console.log(
    `${starts} ${typed.ours.toFixed(1)} ms (${typed.floor.toFixed(1)}, ${(typed.ours / typed.floor).toFixed(2)}×) | ` +
      `${cell(typed.saveMs, typed.raw)} | ${typed.stall.toFixed(0)} ms (${typed.bareStall.toFixed(0)}; ${typed.idleStall.toFixed(0)}) | ${mib(typed.pss)} |`,
  );
}
