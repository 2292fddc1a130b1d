// Autosave benchmark: in the real window, a workspace whose open note is 20 MB or 50 MB, with one
// character typed at a time as a user types. For each save it prints the round trip (from the key
// to the state file replaced, less the 450 ms pause before the save) beside the raw write of the
// same bytes (write, fsync, rename, in the same folder, run after each save), the longest stall of
// the page's thread while the save runs and the key's own, the longest stall of the shell's main
// loop (a probe of the test build logs every late turn), and the PSS of the whole process tree
// after the typing. The key's stall is split in three: the engine's insertion of the character
// (beforeinput to input), the page's input handler (the body's serialisation and the render) and
// the engine's work after it (layout, paint and the editor state it sends to the shell, which
// holds the editable's whole text). Goals: no stall over 16 ms in a save, a round trip within 2x
// the raw write.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/autosave_stall.mjs [rounds] [MB...]
import { readFileSync, statSync } from "node:fs";
import { dirname, join } from "node:path";
import { seededHome, oneNoteWorkspace } from "../e2e/seed.mjs";
import { sleep, startSession, stateFileOf } from "../e2e/webdriver.mjs";
import { loopStall } from "./mainLoopStall.mjs";
import { pssKiB } from "./processMemory.mjs";
import { rawWriteMs } from "./rawWrite.mjs";
import { stopCaretBlink } from "./steadyCaret.mjs";
import { saveDelayMs, typedSave } from "./typedSave.mjs";

const rounds = Number(process.argv[2] ?? 5);
const sizes = process.argv.slice(3).map(Number);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Ten notes, the open one `megabytes` of text in paragraphs of about 1 KiB, as a long note has
// them (the web view lays out one paragraph of tens of megabytes for a minute or more).
function workspace(megabytes) {
  const sentence = "Rule 62019CJ0311 applies to “all” cases – § 12. ";
  const long = `<p>${sentence.repeat(20)}</p>`;
  const body = long.repeat(Math.ceil((megabytes * 1024 * 1024) / long.length));
  const paragraph = `<p>${sentence}</p>`;
  const state = oneNoteWorkspace({ title: `${megabytes} MB`, bodyHtml: body + "<p>end</p>" });
  for (let i = 2; i <= 10; ++i)
    state.notes.push({
      ...state.notes[0],
      id: `note-${i}`,
      title: `Note ${i}`,
      bodyHtml: paragraph,
    });
  return state;
}

async function measure(megabytes) {
  const home = seededHome(workspace(megabytes));
  // A stall in the save's time is the save's own, not a blink's repaint.
  stopCaretBlink(home.home);
  const log = join(home.home, "stalls");
  const file = stateFileOf(home.home);
  const app = await startSession({ home: home.home, args: ["--stall-log", log] });
  try {
    await app.navigate();
    await app.waitFor(
      "return document.querySelector('.editor-area p:last-child')?.textContent === 'end'",
      120000,
    );
    // The page's thread: a timer every 5 ms, each gap past 8 ms kept with the time it ended.
    await app.run(`
      window.__gaps = [];
      let last = performance.timeOrigin + performance.now();
      setInterval(() => {
        const at = performance.timeOrigin + performance.now();
        if (at - last > 8) __gaps.push([at, at - last - 5]);
        last = at;
      }, 5);
      // The key's parts: the input listener on the window runs after the page's own handler.
      window.__keyParts = [];
      addEventListener("beforeinput", () => __keyParts.push(performance.timeOrigin + performance.now()), true);
      addEventListener("input", () => __keyParts.push(performance.timeOrigin + performance.now()), true);
      addEventListener("input", () => __keyParts.push(performance.timeOrigin + performance.now()));
      const editor = document.querySelector('.editor-area');
      editor.focus();
      getSelection().selectAllChildren(editor.lastElementChild);
      getSelection().collapseToEnd();
      return null;`);
    const results = [];
    // The first save of a run builds on the state answered at load; the rounds after it are the
    // typing.
    for (let round = -1; round < rounds; ++round) {
      const { key, stored, ms } = await typedSave(app, ".editor-area", file);
      await sleep(300);
      const gaps = await app.run("return __gaps.splice(0)");
      const [inserting, handling, handled] = await app.run("return __keyParts.splice(0)");
      // The thread is held from the key to the first timer after the handler: what the engine did
      // once the handler returned lasts until then.
      const resumed = gaps.find(([at]) => at > handled)?.[0] ?? handled;
      // A stall counts where it began: the key's engine work on a large note lasts into the
      // save's time.
      const within = (from, to) =>
        Math.max(
          0,
          ...gaps
            .filter(([at, gap]) => at - gap - 5 >= from && at - gap - 5 < to)
            .map(([, gap]) => gap),
        );
      const savedFrom = key + saveDelayMs - 20;
      const monotonic = (epoch) => epoch - performance.timeOrigin + monotonicOffset;
      results.push({
        round,
        ms,
        raw: rawWriteMs(readFileSync(file), join(dirname(file), "raw-write.json")),
        pageSave: within(savedFrom, stored),
        // The timer's last turn before the key's task may come just before it was sent.
        pageKey: within(key - 5, savedFrom),
        insert: handling - inserting,
        handler: handled - handling,
        after: resumed - handled,
        loop: loopStall(log, monotonic(savedFrom), monotonic(stored)),
      });
      await sleep(200);
    }
    const pss = pssKiB(app.driverPid) / 1024;
    const bytes = statSync(file).size / 1024 / 1024;
    return { results, pss, bytes };
  } finally {
    await app.close();
  }
}

// The shell's probe logs CLOCK_MONOTONIC milliseconds; Node's hrtime reads the same clock.
const monotonicOffset = Number(process.hrtime.bigint()) / 1e6 - performance.now();

for (const megabytes of sizes.length > 0 ? sizes : [20, 50]) {
  const { results, pss, bytes } = await measure(megabytes);
  const first = results[0];
  const typed = results.slice(1);
  const row = (label, list, key) =>
    `${label} median ${median(list.map((r) => r[key])).toFixed(1)}, worst ${Math.max(...list.map((r) => r[key])).toFixed(1)}`;
  console.log(
    `one ${megabytes} MB note (${bytes.toFixed(1)} MB stored), ${typed.length} typed saves:`,
  );
  const trip = median(typed.map((r) => r.ms));
  const raw = median(typed.map((r) => r.raw));
  console.log(
    `  round trip median ${trip.toFixed(1)} ms, raw write ${raw.toFixed(1)} ms: ${(trip / raw).toFixed(1)}x`,
  );
  console.log(
    `  ${row("page stall in the save (ms)", typed, "pageSave")}; ${row("in the key", typed, "pageKey")}`,
  );
  console.log(
    `  the key's parts (ms): ${row("the engine's insertion", typed, "insert")}; ${row("the page's input handler", typed, "handler")}; ${row("the engine's work after it", typed, "after")}`,
  );
  console.log(`  ${row("main-loop stall in the save (ms)", typed, "loop")}`);
  console.log(
    `  first save of the run: ${first.ms.toFixed(0)} ms, page stall ${first.pageSave.toFixed(1)} ms, main loop ${first.loop.toFixed(1)} ms`,
  );
  console.log(`  PSS after typing ${pss.toFixed(0)} MiB`);
}
