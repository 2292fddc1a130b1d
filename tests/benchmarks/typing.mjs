// Typing as the user sees it, for each archive size: the test executable (the shipped one's
// libraries, with a page script that logs the page thread's stalls) against the bare window
// showing the same body in a plain contenteditable with the same script, interleaved. After a
// start in which a click and a key go into the note as soon as its text shows:
//   key to pixel: keys sent through X into the note's first line, each to the first changed pixels;
//   save round trip: a typed key to the state file replaced, less the pause the page waits before
//     a save, against a raw write, fsync and rename of the bytes it stored, in the same folder;
//   longest page stall: in the first key (which moves the note to the top of the notes list), in
//     the later keys and the saves, and in 1.5 s with no keys;
//   PSS after typing, of the whole process tree.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/typing.mjs [rounds] [case…]
// Cases: 10, 1000, 10000, 100000 notes and 20MB (one note of 20 MB), all of them without; 3
// rounds unless told, after one that only warms the caches.
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { sleep, stateFileOf } from "../e2e/webdriver.mjs";
import { fileIdentity, rawWriteMs, replaced } from "./lib/files.mjs";
import { loggedStalls, longestLoggedStall } from "./lib/pageStall.mjs";
import { scratchFolder } from "./lib/scratch.mjs";
import { interleaved, median } from "./lib/stats.mjs";
import { printRow, startTable, versus } from "./lib/table.mjs";
import { bareWindowPath, endTree, harnessPath, launch, pssKiB } from "./lib/windows.mjs";
import { caseFiles, roundsAndCases, seededHome } from "./lib/workspaces.mjs";
import { liveStart, noteAreas, typedKeys } from "./lib/xProbe.mjs";

const { rounds, cases } = roundsAndCases(process.argv.slice(2));
const keyCount = 20;
const saveCount = 3;
const saveDelayMs = 450; // the page's pause before it saves a change
const scratch = scratchFolder("typing");
const cache = join(scratch, "cache");
const stallScript = join(scratch, "stalls.js");
writeFileSync(stallScript, loggedStalls);
const epochNow = () => performance.timeOrigin + performance.now();

/** One typed key's save: from the key to the state file replaced, less the pause; its raw write. */
async function typedSave(area, file) {
  const before = fileIdentity(file);
  const [key] = typedKeys(area, 1);
  const stored = await replaced(file, before);
  return {
    ms: stored - key.at - saveDelayMs,
    raw: rawWriteMs(readFileSync(file), join(dirname(file), "raw-write.json")),
  };
}

/** A start, then the keys (and the saves, where `file` is given) in one window. */
async function session(start, area, file) {
  const { launched, startedAt, text, live } = await liveStart(start, area);
  try {
    const typedFrom = epochNow();
    const keys = typedKeys(area, keyCount);
    const saves = [];
    for (let save = 0; file && save < saveCount; save += 1) saves.push(await typedSave(area, file));
    await sleep(saveDelayMs + 500);
    const typedTo = epochNow();
    await sleep(1500);
    const output = launched.output();
    return {
      keyToPixel: median(keys.map((key) => key.ms)),
      save: median(saves.map((save) => save.ms)),
      raw: median(saves.map((save) => save.raw)),
      firstKeyStall: longestLoggedStall(output, startedAt + text, startedAt + live + 500),
      typingStall: longestLoggedStall(output, typedFrom, typedTo),
      idleStall: longestLoggedStall(output, typedTo, epochNow()),
      pss: pssKiB(launched.pid),
    };
  } finally {
    await endTree(launched.pid);
  }
}

startTable(
  `Typing: ${keyCount} keys and ${saveCount} saves a round; ${rounds} rounds interleaved, medians; a stall of 10 ms: none longer`,
  [
    "workspace",
    "key to pixel: ours / bare",
    "save round trip: ours / raw write",
    "longest page stall, first key: ours / bare",
    "later keys and saves: ours / bare",
    "idle: ours / bare",
    "PSS after typing: ours / bare",
  ],
);
for (const { name, state: make } of cases) {
  const { stored, bareUrl, bareHome } = caseFiles(scratch, make(), loggedStalls);
  const runs = { ours: [], bare: [] };
  await interleaved(rounds, async (round) => {
    const home = seededHome(scratch, stored);
    const env = (home) => ({ HOME: home, XDG_CACHE_HOME: cache });
    const measured = {
      bare: await session(() => launch(bareWindowPath, [bareUrl], env(bareHome)), noteAreas.bare),
      ours: await session(
        () => launch(harnessPath, ["--console", "--script", stallScript], env(home)),
        noteAreas.ours,
        stateFileOf(home),
      ),
    };
    rmSync(home, { recursive: true, force: true });
    if (round >= 0) for (const [kind, run] of Object.entries(measured)) runs[kind].push(run);
  });
  const of = (kind, key) => median(runs[kind].map((run) => run[key]));
  const both = (key, unit = "ms", digits = 0) =>
    versus(of("ours", key), of("bare", key), unit, digits);
  printRow([
    name,
    both("keyToPixel", "ms", 1),
    versus(of("ours", "save"), of("ours", "raw"), "ms", 1),
    both("firstKeyStall"),
    both("typingStall"),
    both("idleStall"),
    versus(of("ours", "pss") / 1024, of("bare", "pss") / 1024, "MiB"),
  ]);
}
