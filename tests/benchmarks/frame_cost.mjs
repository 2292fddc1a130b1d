// Frame cost benchmark: the processor time one change of the page costs the web process's main
// thread and the shell's (which draws what the web process painted), per change, beside no change.
// The changes are a keystroke's and its second's: the editor's line, the note header's date, the
// notes list entry's date, and all three in one frame. Processor time, not a watch of the page's
// turns, so other work on the machine moves the figures little.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/frame_cost.mjs [changes] [notes…]
// with TESSIVAR_BUILD=DIR to measure another build; 20 changes of each kind, 10 and 10,000 notes
// without arguments.
import { readFileSync } from "node:fs";
import { archiveWorkspace } from "../e2e/seed.mjs";
import { processTree } from "../e2e/processes.mjs";
import { sleep, startSession } from "../e2e/webdriver.mjs";
import { scratchFolder } from "./lib/scratch.mjs";
import { median } from "./lib/stats.mjs";
import { printRow, startTable } from "./lib/table.mjs";
import { savedForm, seededHome } from "./lib/workspaces.mjs";

const args = process.argv.slice(2);
const changes = Number(args[0] ?? 20);
const noteCounts = args.length > 1 ? args.slice(1).map(Number) : [10, 10000];
const rounds = 3;
const scratch = scratchFolder("frame-cost");

const paragraph = (i) =>
  `<p>Paragraph ${i}: the referring court asks whether the directive precludes national rules.</p>`;

// A process's name; its main thread's processor time in ms.
const nameOf = (pid) => readFileSync(`/proc/${pid}/comm`, "utf8").trim();
const mainThreadMs = (pid) =>
  Number(readFileSync(`/proc/${pid}/task/${pid}/schedstat`, "utf8").split(" ")[0]) / 1e6;

// Each change alternates between two texts of its part, so every one is laid out and drawn.
const changesScript = `
  const header = [...document.querySelectorAll(".tessivar-editor-header span")]
    .find((span) => span.textContent.startsWith("Updated"));
  const entryDate = document.querySelector("button span.text-\\\\[10px\\\\]");
  const line = document.querySelector(".editor-area p").firstChild;
  let step = 0;
  const second = () => String(10 + (step % 50));
  const parts = {
    none: () => undefined,
    line: () => { line.data = (step % 2 ? "x" : "y") + line.data.slice(1); },
    header: () => { header.textContent = "Updated 1/1/2027, 1:00:" + second() + " AM"; },
    list: () => { entryDate.textContent = "1/1/2027, 1:00:" + second() + " AM"; },
  };
  parts.all = () => { parts.line(); parts.header(); parts.list(); };
  window.__change = async (name, count) => {
    for (let i = 0; i < count; i += 1) {
      step += 1;
      parts[name]();
      await new Promise((done) => setTimeout(done, 100));
    }
    return null;
  };
  return null;`;

async function measure(noteCount) {
  const state = archiveWorkspace(noteCount, {
    bodyOf: (i) => (i === 0 ? paragraph(i).repeat(15) : paragraph(i)),
    activeNoteId: "note-0",
  });
  const app = await startSession({ home: seededHome(scratch, savedForm(state)) });
  try {
    await app.navigate();
    await app.waitFor("return document.querySelector('.editor-area')?.textContent.length > 0");
    await sleep(1000);
    await app.run(changesScript);
    const processes = processTree(app.driverPid);
    const web = processes.find((pid) => nameOf(pid).startsWith("WebKitWebProces"));
    const shell = processes.find((pid) => nameOf(pid).startsWith("tessivar-harnes"));
    const kinds = ["none", "line", "header", "list", "all"];
    const perChange = Object.fromEntries(kinds.map((kind) => [kind, { web: [], shell: [] }]));
    for (let round = 0; round < rounds; round += 1)
      for (const kind of kinds) {
        const before = [mainThreadMs(web), mainThreadMs(shell)];
        await app.run("return __change(arguments[0], arguments[1]);", kind, changes);
        perChange[kind].web.push((mainThreadMs(web) - before[0]) / changes);
        perChange[kind].shell.push((mainThreadMs(shell) - before[1]) / changes);
      }
    return perChange;
  } finally {
    await app.close();
  }
}

startTable(
  `Frame cost: ${changes} changes of each kind, ${rounds} rounds, medians; ms of processor time per change`,
  ["notes", "change", "web process main thread", "shell main thread"],
);
for (const noteCount of noteCounts) {
  const perChange = await measure(noteCount);
  for (const [kind, { web, shell }] of Object.entries(perChange))
    printRow([
      noteCount.toLocaleString("en"),
      kind,
      median(web).toFixed(2),
      median(shell).toFixed(2),
    ]);
}
