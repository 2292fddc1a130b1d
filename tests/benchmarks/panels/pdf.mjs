// The side PDF panel in the real window, against PDF.js's own viewer component in the bare window
// as the reference. A 500-page text PDF made on the spot is imported and shown: the time from the
// import click to the first page drawn, from scrolling to the end to the last page drawn, and the
// PSS of the whole process tree, idle before and settled after. The reference does the same with
// the same file: it loads the viewer's code, reads the file, parses it and draws page 1 at the
// panel's page width in a box of the panel's size, then scrolls to the end. "Drawn" is the first
// animation frame after the page's canvas is complete, seen in the page in both. Then a file of
// 60 MB with a few pages, the same way; and, once, a 50 MB file read as the page reads it, against
// a raw read of its bytes, with the longest stall of the page's thread and of the shell's main
// loop.
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve } from "node:path";
import { textPdf } from "../../e2e/fixtures/pdfs.mjs";
import { openApp, sleep, waitUntil } from "../../e2e/webdriver.mjs";
import { stallProbe } from "../lib/pageStall.mjs";
import { scratchFolder } from "../lib/scratch.mjs";
import { median } from "../lib/stats.mjs";
import { figure, printRow, startTable, versus } from "../lib/table.mjs";
import { bareWindowPath, endTree, launch, pssKiB } from "../lib/windows.mjs";
import { seededHome } from "../lib/workspaces.mjs";

const settleMs = 3000;
const largeReads = 5;
const pageCount = 500;
const largePages = 20;
const largeMiB = 60;
const pdfjsDist = resolve(import.meta.dirname, "../../../ui/node_modules/pdfjs-dist");
const referencePage = join(import.meta.dirname, "pdfReferenceViewer.html");
const benchmarks = resolve(import.meta.dirname, "..");

// The test build's --stall-log logs "<monotonic ms> <gap ms>" for every late turn of the shell's
// main loop; Node's hrtime reads the same clock.
const monotonicNow = () => Number(process.hrtime.bigint()) / 1e6;
function loopStall(log, from, to) {
  let longest = 0;
  for (const line of readFileSync(log, "utf8").split("\n")) {
    const [at, gap] = line.split(" ").map(Number);
    if (at >= from && at - gap <= to) longest = Math.max(longest, gap);
  }
  return longest;
}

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

async function measureApplication(scratch, file, withLargeRead, pages = pageCount) {
  const folder = mkdtempSync(join(scratch, "run-"));
  const answer = join(folder, "answer.json");
  writeFileSync(answer, JSON.stringify(file));
  const home = { home: seededHome(folder) };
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
    await window.__SHELL_BRIDGE__.invoke("read_local_pdf_base64", { path: ${path} });
    return performance.now() - started;`);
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
  return { raw, read: base64, streamed };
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
    else if (path === "/lib/pageStall.mjs") served = join(benchmarks, "lib/pageStall.mjs");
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

async function measureReference(scratch, file, box, pages = pageCount) {
  const reference = serveReference(file);
  await new Promise((done) => reference.server.listen(0, "127.0.0.1", done));
  const query = new URLSearchParams(Object.entries(box).map(([key, value]) => [key, `${value}`]));
  const window = launch(
    bareWindowPath,
    [`http://127.0.0.1:${reference.server.address().port}/?${query}`],
    {
      HOME: seededHome(scratch),
    },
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
    await endTree(window.pid);
    reference.server.close();
  }
}

export async function pdfBenchmark(runs) {
  const scratch = scratchFolder("pdf");
  const dossier = join(scratch, "dossier.pdf");
  writeFileSync(dossier, textPdf(pageCount));
  const ours = [];
  const references = [];
  for (let run = 0; run < runs; ++run) {
    const result = await measureApplication(scratch, dossier, run === runs - 1);
    ours.push(result);
    references.push(await measureReference(scratch, dossier, result.box));
  }
  // A few pages and a long comment, so the bytes dominate.
  const heavy = join(scratch, "heavy.pdf");
  writeFileSync(heavy, textPdf(largePages, { padding: largeMiB * 1024 * 1024 }));
  const large = [];
  for (let run = 0; run < runs; ++run) {
    const panel = await measureApplication(scratch, heavy, false, largePages);
    large.push({ panel, reference: await measureReference(scratch, heavy, panel.box, largePages) });
  }

  startTable(`PDF panel: ${runs} runs, medians`, [
    "what",
    "panel / PDF.js's viewer in the bare window",
  ]);
  const row = (label, panels, refs, key, unit = "ms", scale = 1) =>
    printRow([
      label,
      versus(
        median(panels.map((r) => r[key])) / scale,
        median(refs.map((r) => r[key])) / scale,
        unit,
      ),
    ]);
  const bare = `${pageCount} pages`;
  row(`${bare}: longest page stall, to page 1`, ours, references, "stall");
  row(`${bare}: first page drawn`, ours, references, "firstPage");
  row(`${bare}: last page drawn after scrolling`, ours, references, "lastPage");
  row(`${bare}: PSS idle, before the document`, ours, references, "idlePss", "MiB", 1024);
  row(`${bare}: PSS settled, document shown`, ours, references, "pss", "MiB", 1024);
  const panels = large.map((r) => r.panel);
  const refs = large.map((r) => r.reference);
  row(`${largeMiB} MB, ${largePages} pages: longest page stall, to page 1`, panels, refs, "stall");
  row(`${largeMiB} MB, ${largePages} pages: first page drawn`, panels, refs, "firstPage");

  const { raw, read, streamed } = ours.at(-1).largeRead;
  startTable(`A 50 MB file read as the page reads it, ${largeReads} runs, medians`, [
    "read",
    "ours / raw read",
    "longest page stall",
    "longest main-loop stall",
  ]);
  printRow(["as Base64", versus(read, raw), "-", "-"]);
  printRow([
    "as bytes, in stretches",
    versus(median(streamed.map((s) => s.read)), median(streamed.map((s) => s.rawRead))),
    figure(Math.max(...streamed.map((s) => s.stall))),
    figure(Math.max(...streamed.map((s) => s.loop))),
  ]);
}
