// Side PDF panel benchmark in the real window, beside PDF.js's own viewer component in a bare
// WebKitGTK window as the reference. A 500-page text PDF made on the spot is imported and shown:
// the time from the import click to the first page drawn, from scrolling to the end to the last
// page drawn, and the PSS of the application's processes, idle before and settled after. The
// reference does the same with the same file: it loads the viewer's code, reads the file, parses
// it and draws page 1 at the panel's page width in a box of the panel's size, then scrolls to the
// end. "Drawn" is the first animation frame after the page's canvas is complete, seen in the page
// in both. Then, once, a 50 MB file: the raw read of its bytes (here, in this process), the
// shell's read as the page gets it (Base64, then the bytes as the page reads them, five times,
// each after a raw read, with the longest stall of the page's thread and of the shell's main
// loop) and the page's decoding.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/pdf_panel.mjs [runs]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { textPdf } from "../e2e/fixtures/pdfs.mjs";
import { buildDir, openApp, sleep, temporaryHome, waitUntil } from "../e2e/webdriver.mjs";
import { processTree } from "../e2e/processes.mjs";
import { loopStall, monotonicNow } from "./mainLoopStall.mjs";
import { stallProbe } from "./pageStall.mjs";
import { pssKiB } from "./processMemory.mjs";

const runs = Number(process.argv.slice(2).find((arg) => /^\d+$/.test(arg)) ?? 3);
const settleMs = 3000;
const largeReads = 5;
const pageCount = 500;
const bareWindow = join(buildDir, "tests/benchmarks/bare_window");
const pdfjsDist = resolve(import.meta.dirname, "../../ui/node_modules/pdfjs-dist");
const referencePage = join(import.meta.dirname, "pdfReferenceViewer.html");

// The application's own process: the one test executable whose HOME is this session's.
function applicationPid(home) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      const environment = readFileSync(`/proc/${entry}/environ`, "utf8").split("\0");
      if (command.includes("tessivar-harness") && environment.includes(`HOME=${home}`))
        return Number(entry);
    } catch {
      // gone, or not ours to read
    }
  }
  throw new Error("the application's process was not found");
}

// Installed in the application's page before the click: notes, per animation frame, when each
// stage first shows. (The shell's calls are fetches to its own scheme, which the page's resource
// timing does not list, so they are not seen from here.)
const stageProbe = (pages) => `
  ${stallProbe}
  window.__stall.start();
  const started = performance.now();
  const marks = {};
  const calls = [];
  window.__benchmark = { started, marks, calls };
  const panel = () =>
    [...document.querySelectorAll("section")].find((s) => s.textContent.startsWith("Your PDF"));
  const drawn = (page) => {
    const canvas = document.querySelector('[data-page-slot="' + page + '"] canvas');
    return canvas !== null && canvas.width > 0 && canvas.style.visibility !== "hidden";
  };
  const stages = {
    panel: () => panel() !== undefined,
    read: () => panel()?.textContent.includes("Reading PDF from disk…") === false,
    document: () => document.querySelector(".react-pdf__Document") !== null,
    places: () => document.querySelector("[data-page-slot]") !== null,
    firstCanvas: () => document.querySelector('[data-page-slot="1"] canvas') !== null,
    firstPage: () => drawn(1),
    lastPage: () => window.__benchmark.scrolled !== undefined && drawn(${pages}),
  };
  const watch = () => {
    for (const [name, shown] of Object.entries(stages))
      if (!(name in marks) && shown()) {
        marks[name] = performance.now() - started;
        if (name === "firstPage") {
          window.__benchmark.canvases = document.querySelectorAll("[data-page-slot] canvas").length;
          window.__stall.stop().then((longest) => {
            window.__benchmark.stallEnd = window.__stall.longestEnd() - started;
            window.__benchmark.stall = longest;
          });
        }
      }
    if (!("lastPage" in marks)) requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);`;

async function measureApplication(file, withLargeRead, pages = pageCount) {
  const folder = mkdtempSync(join(tmpdir(), "tessivar-bench-"));
  const answer = join(folder, "answer.json");
  writeFileSync(answer, JSON.stringify(file));
  const home = temporaryHome();
  const stallLog = join(home.home, "stalls");
  const app = await openApp(home.home, {
    args: ["--dialog-answer-file", `open=${answer}`, "--stall-log", stallLog],
  });
  try {
    await sleep(settleMs);
    const idlePss = pssKiB(applicationPid(home.home));
    await app.run(`${stageProbe(pages)}
      [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Import PDF / DOCX").click();`);
    const marks = () => app.run("return window.__benchmark.marks;");
    await waitUntil(async () => "firstPage" in (await marks()), 60000, "the first page");
    const stall = await app.waitFor("return window.__benchmark.stall ?? null");
    const stallEnd = await app.run("return window.__benchmark.stallEnd;");
    const box = await app.run(`
      const area = document.querySelector(".react-pdf__Document").parentElement;
      const canvas = document.querySelector('[data-page-slot="1"] canvas');
      window.__benchmark.scrolled = performance.now() - window.__benchmark.started;
      const box = { boxWidth: area.clientWidth, boxHeight: area.clientHeight,
                    pageWidth: canvas.getBoundingClientRect().width };
      area.scrollTop = area.scrollHeight;
      return box;`);
    await waitUntil(async () => "lastPage" in (await marks()), 60000, "the last page");
    const {
      marks: stages,
      calls,
      scrolled,
      canvases,
    } = await app.run(`
      const { marks, calls, scrolled, canvases } = window.__benchmark;
      return { marks, calls, scrolled, canvases };`);
    await sleep(settleMs);
    const pss = pssKiB(applicationPid(home.home));
    const result = {
      stall,
      stallEnd,
      firstPage: stages.firstPage,
      lastPage: stages.lastPage - scrolled,
      idlePss,
      pss,
      stages,
      calls,
      canvases,
      box,
    };
    if (withLargeRead) result.largeRead = await timeLargeRead(app, home.home, stallLog);
    return result;
  } finally {
    await app.close();
    home.remove();
    rmSync(folder, { recursive: true, force: true });
  }
}

async function timeLargeRead(app, home, stallLog) {
  const big = join(home, "Library/Application Support/tessivar/uploads/big.pdf");
  writeFileSync(big, Buffer.alloc(50 * 1024 * 1024, "%PDF-1.4 "));
  const started = performance.now();
  readFileSync(big);
  const raw = performance.now() - started;
  // In steps, each well inside the driver's time limit for one script.
  const path = JSON.stringify(big);
  const base64 = await app.run(`
    const started = performance.now();
    window.__base64 = await window.__SHELL_BRIDGE__.invoke("read_local_pdf_base64", { path: ${path} });
    return performance.now() - started;`);
  const decoding = await app.run(`
    const text = window.__base64;
    let started = performance.now();
    const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(text) : null;
    const native = performance.now() - started;
    started = performance.now();
    const binary = atob(text);
    const loop = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; at += 1) loop[at] = binary.charCodeAt(at);
    window.__base64 = undefined;
    return { native: bytes ? native : null, fallback: performance.now() - started };`);
  // As the page reads it (ui/documents/storedPdf.ts): one stretch after another, the next asked
  // for as soon as a whole stretch's answer starts, its chunks kept as they come, until a stretch
  // is shorter than asked; with the raw read just before it.
  const streamed = [];
  for (let run = 0; run < largeReads; ++run) {
    const from = performance.now();
    readFileSync(big);
    const rawRead = performance.now() - from;
    const loopFrom = monotonicNow();
    const stream = await app.run(`
      ${stallProbe}
      window.__stall.start();
      const started = performance.now();
      const stretch = 1 << 20;
      const ask = (index) =>
        window.__SHELL_BRIDGE__.invokeStream("read_local_pdf_bytes", {
          path: ${path},
          offset: index * stretch,
          length: stretch,
        });
      const chunks = [];
      let size = 0;
      let next = ask(0);
      for (let index = 0, taken = stretch; taken === stretch; index += 1) {
        const { body, length } = await (next ?? ask(index));
        next = length === stretch ? ask(index + 1) : null;
        const reader = body.getReader();
        taken = 0;
        for (let chunk = await reader.read(); !chunk.done; chunk = await reader.read()) {
          chunks.push(chunk.value);
          taken += chunk.value.length;
        }
        size += taken;
      }
      const read = performance.now() - started;
      return { read, stall: await window.__stall.stop(), size };`);
    if (stream.size !== 50 * 1024 * 1024) throw new Error(`the page read ${stream.size} bytes`);
    streamed.push({ rawRead, ...stream, loop: loopStall(stallLog, loopFrom, monotonicNow()) });
  }
  const timed = { read: base64, ...decoding, streamed };
  return { raw, ...timed };
}

const types = {
  ".html": "text/html",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".gif": "image/gif",
};

// A promise with its resolver beside it (Node 20 has no Promise.withResolvers).
function withResolver() {
  let resolve;
  const promise = new Promise((done) => (resolve = done));
  return { promise, resolve };
}

// Serves the reference page, pdfjs-dist's files and the document; the page waits at /go/STEP
// until the benchmark lets that step start, and posts its figures to /report.
function serveReference(file) {
  const steps = new Map();
  const step = (name) => {
    if (!steps.has(name)) steps.set(name, withResolver());
    return steps.get(name);
  };
  const reports = [];
  let reported = () => undefined;
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (path.startsWith("/go/")) {
      const held = step(path.slice(4));
      held.arrived = true;
      held.promise.then(() => response.end());
      return;
    }
    if (path === "/report") {
      let body = "";
      request.on("data", (chunk) => (body += chunk));
      request.on("end", () => {
        reports.push(JSON.parse(body));
        reported();
        response.end();
      });
      return;
    }
    let served;
    if (path === "/") served = referencePage;
    else if (path === "/document.pdf") served = file;
    else if (path === "/pageStall.mjs") served = join(import.meta.dirname, "pageStall.mjs");
    else if (path.startsWith("/pdfjs/")) served = join(pdfjsDist, normalize(path.slice(7)));
    try {
      const body = readFileSync(served);
      response.writeHead(200, {
        "content-type": types[extname(served)] ?? "application/octet-stream",
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return {
    server,
    /** Resolves once the page waits at this step. */
    arrivedAt: (name) => waitUntil(() => step(name).arrived, 60000, `the reference at ${name}`),
    release: (name) => step(name).resolve(),
    nextReport: async () => {
      if (reports.length === 0) {
        const { promise, resolve: done } = withResolver();
        const timer = setTimeout(() => done(), 60000);
        reported = () => (clearTimeout(timer), done());
        await promise;
      }
      const report = reports.shift();
      if (!report) throw new Error("the reference reported nothing");
      return report;
    },
  };
}

async function measureReference(file, box, pages = pageCount) {
  const reference = serveReference(file);
  await new Promise((done) => reference.server.listen(0, "127.0.0.1", done));
  const home = mkdtempSync(join(tmpdir(), "tessivar-reference-"));
  const query = new URLSearchParams(Object.entries(box).map(([key, value]) => [key, `${value}`]));
  const window = spawn(
    bareWindow,
    [`http://127.0.0.1:${reference.server.address().port}/?${query}`],
    { env: { ...process.env, HOME: home, GSETTINGS_BACKEND: "memory" }, stdio: "ignore" },
  );
  try {
    await reference.arrivedAt("load");
    await sleep(settleMs);
    const idlePss = pssKiB(window.pid);
    reference.release("load");
    const first = await reference.nextReport();
    reference.release("scroll");
    const last = await reference.nextReport();
    if (last.pageCount !== pages) throw new Error(`the reference saw ${last.pageCount} pages`);
    await sleep(settleMs);
    const pss = pssKiB(window.pid);
    return {
      stall: first.stall,
      firstPage: first.firstPage,
      lastPage: last.lastPage,
      idlePss,
      pss,
      stages: first.phases,
    };
  } finally {
    for (const pid of processTree(window.pid))
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // gone
      }
    reference.server.close();
    rmSync(home, { recursive: true, force: true });
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;
const mib = (kiB) => `${(kiB / 1024).toFixed(1)} MiB`;
const ratio = (a, b) => (a / b).toFixed(2);

const folder = mkdtempSync(join(tmpdir(), "tessivar-bench-"));
const ours = [];
const references = [];
const large = [];
const largePages = 20;
const largeMiB = 60;
try {
  const dossier = join(folder, "dossier.pdf");
  writeFileSync(dossier, textPdf(pageCount));
  for (let run = 0; run < runs; ++run) {
    const result = await measureApplication(dossier, run === runs - 1);
    ours.push(result);
    references.push(await measureReference(dossier, result.box));
  }
  // A file of 60 MB: a few pages and a long comment, so the bytes dominate.
  const heavy = join(folder, "heavy.pdf");
  writeFileSync(heavy, textPdf(largePages, { padding: largeMiB * 1024 * 1024 }));
  for (let run = 0; run < runs; ++run) {
    const panel = await measureApplication(heavy, false, largePages);
    large.push({ panel, reference: await measureReference(heavy, panel.box, largePages) });
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}

const figures = [
  ["longest page stall, to page 1", "stall", ms],
  ["first page drawn", "firstPage", ms],
  ["last page drawn after scrolling", "lastPage", ms],
  ["PSS idle, before the document", "idlePss", mib],
  ["PSS settled, document shown", "pss", mib],
];
console.log(`${pageCount}-page PDF, ${runs} runs each, medians (the panel, then the reference)`);
console.log(
  `${"".padEnd(34)}${"panel".padStart(11)}${"reference".padStart(11)}${"ratio".padStart(8)}`,
);
for (const [label, key, unit] of figures) {
  const a = median(ours.map((result) => result[key]));
  const b = median(references.map((result) => result[key]));
  console.log(
    `${label.padEnd(34)}${unit(a).padStart(11)}${unit(b).padStart(11)}${ratio(a, b).padStart(8)}`,
  );
}
for (const [index, result] of ours.entries()) {
  const calls = result.calls
    .map((call) => `${call.name} ${ms(call.sent)}–${ms(call.answered)}`)
    .join(", ");
  const stages = Object.entries(result.stages)
    .sort(([, a], [, b]) => a - b)
    .map(([name, at]) => `${name} ${ms(at)}`)
    .join(", ");
  const referenceStages = Object.entries(references[index].stages)
    .map(([name, at]) => `${name} ${ms(at)}`)
    .join(", ");
  console.log(
    `run ${index + 1}: panel ${stages} (${result.canvases} canvases); longest stall ` +
      `${ms(result.stall)}, ending at ${ms(result.stallEnd)}; ${calls}`,
  );
  console.log(`       reference ${referenceStages}`);
}
console.log(`${largeMiB} MB PDF of ${largePages} pages, ${runs} runs each, medians`);
for (const [label, key] of [
  ["longest page stall, to page 1", "stall"],
  ["first page drawn", "firstPage"],
]) {
  const a = median(large.map((result) => result.panel[key]));
  const b = median(large.map((result) => result.reference[key]));
  console.log(
    `${label.padEnd(34)}${ms(a).padStart(11)}${ms(b).padStart(11)}${ratio(a, b).padStart(8)}`,
  );
}
for (const [index, { panel }] of large.entries()) {
  const stages = Object.entries(panel.stages)
    .sort(([, a], [, b]) => a - b)
    .map(([name, at]) => `${name} ${ms(at)}`)
    .join(", ");
  console.log(
    `run ${index + 1}: panel ${stages}; longest stall ${ms(panel.stall)}, ending at ${ms(panel.stallEnd)}`,
  );
}
const timed = ours.at(-1).largeRead;
console.log(
  `50 MB file: raw read ${ms(timed.raw)}; read through the shell ${ms(timed.read)}; decoding ` +
    `${timed.native === null ? "(no native decoder)" : `native ${ms(timed.native)}`}, ` +
    `atob loop ${ms(timed.fallback)}`,
);
console.log(
  `50 MB file as bytes, as the page reads them, ${largeReads} runs each after its raw read:`,
);
for (const { rawRead, read, stall, loop } of timed.streamed)
  console.log(
    `  ${ms(read)} against ${ms(rawRead)} raw, ${ratio(read, rawRead)}×; longest page stall ` +
      `${ms(stall)}, main-loop stall ${ms(loop)}`,
  );
const ratios = timed.streamed.map(({ read, rawRead }) => read / rawRead);
console.log(
  `  median ${ratio(median(ratios), 1)}× the raw read; longest page stall ` +
    `${ms(Math.max(...timed.streamed.map(({ stall }) => stall)))}, main-loop stall ` +
    `${ms(Math.max(...timed.streamed.map(({ loop }) => loop)))}`,
);
