// Start-up benchmark. Three windows, one after the other in each run: the floor (a bare WebKitGTK
// window showing a tiny inline page, with the application's renderer decision), the application's
// real window, and the same built interface in Chromium's app mode. For each: the time from
// process start to the first drawn frame of the workspace, and the memory (PSS) of its processes
// once settled, in total and per process; then the ratios, and the start bundle (what the start
// page loads before any on-demand chunk). Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/startup.mjs [runs] [--note]
// With --note every run starts with one note open; without, on a first start. With --note, the
// first frame in the window's pixels is also measured for the usual start: after a session of
// the same HOME that closed normally.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, posix, resolve } from "node:path";
import { brotliCompressSync } from "node:zlib";
import { processTree } from "../e2e/processes.mjs";
import { buildDir } from "../e2e/webdriver.mjs";
import { firstFrame, noteArea, oursLogged, previousSession } from "./firstFrame.mjs";
import { chromiumFlags } from "../browser/chromiumFlags.mjs";
import { fakeShellScript } from "../fakeShell.mjs";

const harness = join(buildDir, "tests/e2e/tessivar-harness");
const bareWindow = join(buildDir, "tests/benchmarks/bare_window");
const dist = join(buildDir, "ui/dist");
const args = process.argv.slice(2);
const withNote = args.includes("--note");
const runs = Number(args.find((arg) => /^\d+$/.test(arg)) ?? 5);
const settleMs = 3000;

// The workspace every run starts from: a first start, or one note open.
const noteText = "The referring court asks whether the directive precludes national rules";
const state = withNote
  ? {
      version: 3,
      notebooks: [{ id: "nb-default", name: "General" }],
      notes: [
        {
          id: "note-bench",
          notebookId: "nb-default",
          title: "C-311/18 Facebook Ireland and Schrems",
          bodyHtml: Array.from(
            { length: 8 },
            (_, i) =>
              `<p>${noteText} ${i}. <span class="inline-tag-custom" data-label-type="builtin" ` +
              `data-builtin-label="rule" data-label-name="Rule">Transfers require an adequate ` +
              `level of protection.</span> The court then weighs the standard clauses.</p>`,
          ).join(""),
          createdAt: "2026-12-01T09:00:00.000Z",
          updatedAt: "2026-12-01T09:30:00.000Z",
        },
      ],
      activeNotebookId: "nb-default",
      activeNoteId: "note-bench",
      uploads: [],
      customLabels: [],
      editorFontSize: 16,
    }
  : null;

// Logs "first-render <epoch ms> <stages>" at the first frame drawn with the workspace (and the
// note) shown; the stages are the page's own marks, in epoch ms: navigation start, the start page
// parsed, the start script run (DOMContentLoaded), React's first commit into #root, and the
// workspace shown.
const probe = `(() => {
  const stages = { page: performance.timeOrigin };
  const now = () => performance.timeOrigin + performance.now();
  const shown = () => {
    if (!document.getElementById("root")?.firstChild) return false;
    stages.commit ??= now();
    if (!document.querySelector("#root .tessivar-root")) return false;
    ${withNote ? `return document.querySelector("#root .editor-area")?.textContent.includes(${JSON.stringify(noteText)});` : "return true;"}
  };
  const report = () => {
    stages.shown = now();
    requestAnimationFrame(() =>
      console.log("first-render " + now().toFixed(1) + " " + JSON.stringify(stages)));
  };
  const watch = () => {
    if (shown()) return report();
    new MutationObserver((_, observer) => {
      if (shown()) { observer.disconnect(); report(); }
    }).observe(document.documentElement, { childList: true, subtree: true, characterData: true });
  };
  document.addEventListener("readystatechange", () => {
    if (document.readyState === "interactive") stages.parsed = now();
  });
  document.addEventListener("DOMContentLoaded", () => { stages.script = now(); });
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", watch);
  else watch();
})();`;

// In Chromium the page gets the shell's two objects, answering the load with the same workspace.
const fakeShell = fakeShellScript({ stored: state ?? {} });

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function readProcess(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return {
      pid,
      name: stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")),
      parent: Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]),
      // Chromium rewrites its command line as one text with spaces.
      commandLine: readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/),
    };
  } catch {
    return null; // gone
  }
}

// One name per kind of process, the same for WebKit and Chromium where the job is the same.
function kindOf(process, rootPid) {
  if (process.pid === rootPid) return "UI";
  if (process.name.startsWith("WebKitWebProces")) return "web";
  if (process.name.startsWith("WebKitNetworkPr")) return "network";
  if (process.name === "bwrap" || process.name === "xdg-dbus-proxy") return "sandbox";
  const type = process.commandLine.find((arg) => arg.startsWith("--type="))?.slice(7);
  if (!type) return "other";
  if (type === "renderer") return "web";
  if (type === "gpu-process") return "gpu";
  if (process.commandLine.some((arg) => arg.includes("network.mojom.NetworkService")))
    return "network";
  return type === "utility" || type === "zygote" ? type : "other";
}

function pssByKind(rootPid) {
  const kinds = {};
  for (const process of processTree(rootPid).map(readProcess).filter(Boolean)) {
    try {
      const rollup = readFileSync(`/proc/${process.pid}/smaps_rollup`, "utf8");
      const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, "m").exec(rollup)?.[1] ?? 0);
      const kind = kindOf(process, rootPid);
      kinds[kind] = (kinds[kind] ?? 0) + field("Pss");
      // Memory no other process shares: unlike PSS, not lowered by other web views on the machine.
      kinds.private = (kinds.private ?? 0) + field("Private_Clean") + field("Private_Dirty");
    } catch {
      // gone
    }
  }
  return kinds;
}

async function measure(command, commandArgs, env) {
  const started = Date.now();
  const child = spawn(command, commandArgs, {
    env: { ...process.env, ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let text = "";
  const rendered = new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`${command}: no first render`)), 30000);
    const read = (chunk) => {
      text += chunk;
      const match = /first-render (\d+(?:\.\d+)?)(?: (\{.*\}))?/.exec(text);
      if (match)
        (clearTimeout(timer), done({ at: Number(match[1]), stages: JSON.parse(match[2] ?? "{}") }));
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
  });
  try {
    const { at: renderedAt, stages } = await rendered;
    await sleep(settleMs);
    const kinds = pssByKind(child.pid);
    const { private: unshared, ...byKind } = kinds;
    const total = Object.values(byKind).reduce((sum, kiB) => sum + kiB, 0);
    const stageMs = Object.fromEntries(
      Object.entries({ ...stages, frame: renderedAt }).map(([name, at]) => [name, at - started]),
    );
    return {
      startupMs: renderedAt - started,
      stageMs,
      pss: { private: unshared, total, ...byKind },
    };
  } finally {
    for (const pid of processTree(child.pid))
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // gone
      }
    await sleep(300);
  }
}

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".png": "image/png",
  ".woff2": "font/woff2",
};

// Serves the built interface; remembers what the page asked for.
function serveInterface(requested) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://localhost").pathname;
    let file = join(dist, path === "/" ? "index.html" : path);
    let body;
    try {
      body = readFileSync(file);
    } catch {
      file = join(dist, "index.html");
      body = readFileSync(file);
    }
    if (file.endsWith("index.html"))
      body = Buffer.from(
        body.toString().replace("<head>", `<head><script>${fakeShell}${probe}</script>`),
      );
    else requested.set(path, body.length);
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
    response.end(body);
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

// What the start page loads before the interface asks for anything: its scripts, style sheets and
// module preloads, and every module those scripts import statically.
function startBundle() {
  const page = readFileSync(join(dist, "index.html"), "utf8");
  const queue = [...page.matchAll(/<(?:script|link)\b[^>]*?\b(?:src|href)="(\/[^"]+)"/g)].map(
    (match) => match[1],
  );
  const files = new Set();
  while (queue.length > 0) {
    const path = queue.shift();
    if (files.has(path)) continue;
    files.add(path);
    if (!path.endsWith(".js")) continue;
    const code = readFileSync(join(dist, path), "utf8");
    for (const match of code.matchAll(
      /\bimport\s*(?:[^"'();]*?\bfrom\s*)?["'](\.\.?\/[^"']+)["']/g,
    ))
      queue.push(posix.join(posix.dirname(path), match[1]));
  }
  return [...files].map((path) => {
    const bytes = readFileSync(join(dist, path));
    return { path, bytes: bytes.length, brotli: brotliCompressSync(bytes).length };
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (kiB) => (kiB / 1024).toFixed(1);
const kib = (bytes) => (bytes / 1024).toFixed(1);

function seededHome(scratch) {
  const home = mkdtempSync(join(scratch, "home-"));
  if (state) {
    const store = join(home, "Library/Application Support/tessivar");
    mkdirSync(store, { recursive: true });
    writeFileSync(join(store, "tessivar_state.json"), JSON.stringify(state, null, 2));
  }
  return home;
}

const scratch = mkdtempSync(join(tmpdir(), "tessivar-bench-"));
const probeFile = join(scratch, "probe.js");
writeFileSync(probeFile, probe);
const requested = new Map();
const server = await serveInterface(requested);
const url = `http://127.0.0.1:${server.address().port}/`;
const subjects = [
  { name: "bare WebKitGTK window", results: [] },
  { name: "TessiVar Orvel", results: [] },
  { name: "Chromium --app", results: [] },
];
const [floor, ours, chromium] = subjects;
const pixels = { first: [], usual: [], floor: [] };
const notePage = join(scratch, "note.html");
if (withNote)
  writeFileSync(
    notePage,
    `<!doctype html><html><body style="margin:0"><h1>${state.notes[0].title}</h1>${state.notes[0].bodyHtml}</body></html>`,
  );
try {
  for (let run = 0; run < runs; ++run) {
    const env = { GSETTINGS_BACKEND: "memory" };
    floor.results.push(await measure(bareWindow, [], { ...env, HOME: seededHome(scratch) }));
    ours.results.push(
      await measure(harness, ["--console", "--script", probeFile], {
        ...env,
        HOME: seededHome(scratch),
      }),
    );
    if (withNote) {
      // As the user sees it: the application and the bare window showing the same body, each to
      // the first frame whose pixels show the note; the application on a first start and on the
      // usual one, and to the live workspace too.
      pixels.floor.push(
        await firstFrame(
          bareWindow,
          [`file://${notePage}`],
          { HOME: seededHome(scratch) },
          noteArea.floor,
        ),
      );
      pixels.first.push(
        await firstFrame(...oursLogged, { HOME: seededHome(scratch) }, noteArea.ours),
      );
      const usualHome = seededHome(scratch);
      await previousSession({ HOME: usualHome });
      pixels.usual.push(await firstFrame(...oursLogged, { HOME: usualHome }, noteArea.ours));
    }
    requested.clear();
    chromium.results.push(
      await measure(
        "/usr/bin/chromium",
        [
          `--app=${url}`,
          `--user-data-dir=${mkdtempSync(join(scratch, "chromium-"))}`,
          ...chromiumFlags,
          "--window-size=1400,900",
          "--enable-logging=stderr",
          "--v=0",
        ],
        { HOME: seededHome(scratch) },
      ),
    );
  }
} finally {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}

const kinds = [
  "private",
  "total",
  "UI",
  "web",
  "network",
  "gpu",
  "utility",
  "zygote",
  "sandbox",
  "other",
];
const present = kinds.filter((kind) =>
  subjects.some((subject) => subject.results.some((result) => result.pss[kind] !== undefined)),
);
for (const subject of subjects) {
  subject.startupMs = median(subject.results.map((result) => result.startupMs));
  subject.pss = Object.fromEntries(
    present.map((kind) => [kind, median(subject.results.map((result) => result.pss[kind] ?? 0))]),
  );
}

const pad = (text, width) => String(text).padStart(width);
const header = `${"".padEnd(28)}${pad("start-up", 10)}${present.map((kind) => pad(kind, 9)).join("")}`;
console.log(`runs: ${runs} each, medians; ${withNote ? "one note open at start" : "first start"}`);
console.log(`MiB: private (unshared) memory of all processes, then PSS in total and per process`);
console.log(header);
for (const subject of subjects)
  console.log(
    `${subject.name.padEnd(28)}${pad(`${subject.startupMs.toFixed(0)} ms`, 10)}` +
      present.map((kind) => pad(mib(subject.pss[kind]), 9)).join(""),
  );
const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : "-");
for (const [label, base] of [
  ["ours / floor", floor],
  ["ours / Chromium", chromium],
])
  console.log(
    `${label.padEnd(28)}${pad(ratio(ours.startupMs, base.startupMs), 10)}` +
      present.map((kind) => pad(ratio(ours.pss[kind], base.pss[kind]), 9)).join(""),
  );

if (withNote) {
  const floorMs = median(pixels.floor.map((run) => run.frame));
  console.log(
    `first frame in the window's pixels, bare window showing the same body: ${floorMs.toFixed(0)} ms`,
  );
  for (const kind of ["first", "usual"]) {
    const [frameMs, liveMs] = ["frame", "live"].map((key) =>
      median(pixels[kind].map((run) => run[key])),
    );
    console.log(
      `  ours, ${kind} start: first frame ${frameMs.toFixed(0)} ms (ratio ${ratio(frameMs, floorMs)}), ` +
        `live workspace ${liveMs.toFixed(0)} ms (ratio ${ratio(liveMs, floorMs)})`,
    );
  }
}

// Where the time goes, in ms from process start (medians): the stage ends, then the time each
// stage took after the one before it.
const stageNames = ["page", "parsed", "script", "commit", "shown", "frame"];
console.log(
  `stages, ms from process start to: page (navigation start), parsed (start page), script ` +
    `(start script run), commit (React's first), shown (workspace shown), frame (first frame)`,
);
for (const subject of [ours, chromium]) {
  const ends = stageNames.map((name) =>
    median(subject.results.map((result) => result.stageMs[name] ?? NaN)),
  );
  const steps = ends.map((end, i) => (i === 0 ? end : end - ends[i - 1]));
  console.log(
    `${subject.name.padEnd(28)}` +
      stageNames
        .map((name, i) => `${name} ${ends[i].toFixed(0)} (+${steps[i].toFixed(0)})`)
        .join("  "),
  );
}

const bundle = startBundle();
const sum = (list, key) => list.reduce((total, file) => total + file[key], 0);
console.log(
  `start bundle: ${bundle.length} files, ${kib(sum(bundle, "bytes"))} KiB ` +
    `(${kib(sum(bundle, "brotli"))} KiB as Brotli)`,
);
for (const file of bundle)
  console.log(`  ${file.path} ${kib(file.bytes)} KiB (${kib(file.brotli)} KiB as Brotli)`);
const later = [...requested].filter(([path]) => !bundle.some((file) => file.path === path));
console.log(`also fetched at start by the page (Chromium run): ${later.length} files`);
for (const [path, bytes] of later) console.log(`  ${path} ${kib(bytes)} KiB`);
