// Start-up as the user sees it: the shipped executable against the bare window showing the same
// body in a plain contenteditable, interleaved, for each archive size. Each start is timed from
// the process's start until a click and a key, given as soon as a frame shows the note's text,
// have shown up in the note ("live"); on a first start and on the usual one (after a session of
// the same HOME that closed normally). A key that shows nothing within a second is typed again
// (after a click again), and counted as lost (a key slower than a second counts too). Then the
// PSS of the whole process tree once it has stopped growing, after the usual start.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/startup.mjs [rounds] [case…]
// Cases: 10, 1000, 10000, 100000 notes and 20MB (one note of 20 MB), all of them without; 3
// rounds unless told, after one that only warms the caches.
import { rmSync } from "node:fs";
import { join } from "node:path";
import { scratchFolder } from "./lib/scratch.mjs";
import { interleaved, median } from "./lib/stats.mjs";
import { printRow, startTable, versus } from "./lib/table.mjs";
import {
  bareWindowPath,
  closeNormally,
  endTree,
  launch,
  settledPssKiB,
  shippedPath,
} from "./lib/windows.mjs";
import { caseFiles, roundsAndCases, seededHome } from "./lib/workspaces.mjs";
import { liveStart, noteAreas } from "./lib/xProbe.mjs";

const { rounds, cases } = roundsAndCases(process.argv.slice(2));
const scratch = scratchFolder("startup");
// One cache folder for every window, warmed by the first round.
const cache = join(scratch, "cache");

async function ours(home) {
  const start = await liveStart(
    () => launch(shippedPath, [], { HOME: home, XDG_CACHE_HOME: cache }),
    noteAreas.ours,
  );
  const pss = await settledPssKiB(start.launched.pid);
  await closeNormally(start.launched);
  return { live: start.live, pss, lost: start.lost };
}

async function bare(home, url) {
  const start = await liveStart(
    () => launch(bareWindowPath, [url], { HOME: home, XDG_CACHE_HOME: cache }),
    noteAreas.bare,
  );
  const pss = await settledPssKiB(start.launched.pid);
  await endTree(start.launched.pid);
  return { live: start.live, pss, lost: start.lost };
}

startTable(
  `Start-up: process start to a click and key typed on the first frame of the note's text shown in it; ${rounds} rounds interleaved, medians`,
  [
    "workspace",
    "first start: ours / bare",
    "usual start: ours / bare",
    "PSS after settling: ours / bare",
    "keys lost: ours, bare",
  ],
);
for (const { name, state: make } of cases) {
  const { stored, bareUrl, bareHome } = caseFiles(scratch, make());
  const starts = { first: [], usual: [], bareFirst: [], bareUsual: [] };
  await interleaved(rounds, async (round) => {
    const home = seededHome(scratch, stored);
    const measured = {
      bareFirst: await bare(bareHome, bareUrl),
      first: await ours(home),
      bareUsual: await bare(bareHome, bareUrl),
      usual: await ours(home),
    };
    rmSync(home, { recursive: true, force: true });
    if (round >= 0) for (const [kind, start] of Object.entries(measured)) starts[kind].push(start);
  });
  const of = (kind, key) => median(starts[kind].map((start) => start[key]));
  const lost = (kinds) =>
    kinds.reduce(
      (sum, kind) => sum + starts[kind].reduce((keys, start) => keys + start.lost, 0),
      0,
    );
  printRow([
    name,
    versus(of("first", "live"), of("bareFirst", "live")),
    versus(of("usual", "live"), of("bareUsual", "live")),
    versus(of("usual", "pss") / 1024, of("bareUsual", "pss") / 1024, "MiB"),
    `${lost(["first", "usual"])}, ${lost(["bareFirst", "bareUsual"])} in ${2 * rounds} starts`,
  ]);
}
