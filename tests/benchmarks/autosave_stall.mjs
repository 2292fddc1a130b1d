// Main-loop stall benchmark: in the real window, the longest stall of the shell's main loop while
// the page saves a 20 MB workspace through the bridge (as the autosave does) and while it loads it
// back, beside the same window left idle for as long (the floor). Goal: no stall over 16 ms during
// a save. A probe in the test build logs every late turn of the loop. Run after a build, under a
// display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/autosave_stall.mjs [rounds]
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { sleep, startOnStartPage } from "../e2e/webdriver.mjs";

const rounds = Number(process.argv[2] ?? 5);
const folder = mkdtempSync(join(tmpdir(), "tessivar-stall-"));
const log = join(folder, "stalls");
const now = () => Number(process.hrtime.bigint()) / 1e6; // the probe's clock: CLOCK_MONOTONIC

// The longest stall the probe logged between two moments.
function longestStall(from, to) {
  let longest = 0;
  for (const line of readFileSync(log, "utf8").split("\n")) {
    const [at, gap] = line.split(" ").map(Number);
    if (at >= from && at - gap <= to) longest = Math.max(longest, gap);
  }
  return longest;
}

async function timed(app, body) {
  const from = now();
  await app.run(body);
  const to = now();
  await sleep(200); // a stall still open at the end is logged when it ends
  return { ms: to - from, stall: longestStall(from, to) };
}

const app = await startOnStartPage({ args: ["--stall-log", log] });
try {
  await app.run(`
    const body = "<p>" + "Rule 62019CJ0311 ".repeat(20 * 1024 * 1024 / 17) + "</p>";
    window.bigState = { version: 3, notes: [{ id: "note-1", notebookId: "nb-default",
      title: "Big", bodyHtml: body, createdAt: "2026-01-01T00:00:00.000Z",
      updatedAt: "2026-01-01T00:00:00.000Z" }], activeNoteId: "note-1" };
    return null;`);
  const results = { save: [], load: [], idle: [] };
  for (let round = 0; round < rounds; ++round) {
    results.save.push(
      await timed(
        app,
        "await __SHELL_BRIDGE__.invoke('save_tessivar_state', { state: bigState });",
      ),
    );
    results.load.push(
      await timed(app, "return (await __SHELL_BRIDGE__.invoke('get_tessivar_state')).version;"),
    );
    const ms = results.save.at(-1).ms;
    const from = now();
    await sleep(ms);
    results.idle.push({ ms, stall: longestStall(from, now()) });
  }
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  for (const [name, list] of Object.entries(results)) {
    const stalls = list.map((r) => r.stall);
    console.log(
      `${name.padEnd(5)} round trip median ${median(list.map((r) => r.ms)).toFixed(0)} ms; ` +
        `longest main-loop stall median ${median(stalls).toFixed(1)} ms, worst ${Math.max(...stalls).toFixed(1)} ms`,
    );
  }
} finally {
  await app.close();
  rmSync(folder, { recursive: true, force: true });
}
