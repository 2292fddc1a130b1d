// Start-up benchmark: time from process start to the first render of the interface in the real
// window, and the memory (PSS) of the application's processes once settled, beside the same built
// interface in Chromium's app mode. Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/startup.mjs [runs]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { pssKiB } from "./processMemory.mjs";

const root = resolve(import.meta.dirname, "../..");
const harness = join(root, "build/tests/e2e/tessivar-harness");
const dist = join(root, "build/ui/dist");
const runs = Number(process.argv[2] ?? 5);
const settleMs = 3000;

// Logs the moment the root element first holds content and a frame has been drawn.
const probe = `(() => {
  const drawn = () => document.getElementById("root")?.childElementCount > 0;
  const report = () => requestAnimationFrame(() =>
    console.log("first-render " + (performance.timeOrigin + performance.now()).toFixed(1)));
  const watch = () => {
    if (drawn()) return report();
    new MutationObserver((_, observer) => {
      if (drawn()) { observer.disconnect(); report(); }
    }).observe(document.documentElement, { childList: true, subtree: true });
  };
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", watch);
  else watch();
})();`;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function measure(command, args, env, output) {
  const started = Date.now();
  const child = spawn(command, args, {
    env: { ...process.env, ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let text = "";
  const rendered = new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`${command}: no first render`)), 30000);
    child[output].on("data", (chunk) => {
      text += chunk;
      const match = /first-render (\d+(?:\.\d+)?)/.exec(text);
      if (match) (clearTimeout(timer), done(Number(match[1])));
    });
  });
  child.stdout.resume();
  child.stderr.resume();
  try {
    const renderedAt = await rendered;
    await sleep(settleMs);
    return { startupMs: renderedAt - started, pssKiB: pssKiB(child.pid) };
  } finally {
    child.kill("SIGKILL");
    for (const pid of processTree(child.pid))
      try {
        process.kill(pid, "SIGKILL");
      } catch {}
    await sleep(300);
  }
}

function serveInterface() {
  const types = {
    ".html": "text/html",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".css": "text/css",
    ".png": "image/png",
  };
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
      body = Buffer.from(body.toString().replace("<head>", `<head><script>${probe}</script>`));
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
    response.end(body);
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const scratch = mkdtempSync(join(tmpdir(), "tessivar-bench-"));
const probeFile = join(scratch, "probe.js");
writeFileSync(probeFile, probe);
const server = await serveInterface();
const url = `http://127.0.0.1:${server.address().port}/`;
const ours = [];
const chromium = [];
try {
  for (let run = 0; run < runs; ++run) {
    const home = mkdtempSync(join(scratch, "home-"));
    ours.push(
      await measure(
        harness,
        ["--console", "--script", probeFile],
        { HOME: home, GSETTINGS_BACKEND: "memory" },
        "stderr",
      ),
    );
    chromium.push(
      await measure(
        "/usr/bin/chromium",
        [
          `--app=${url}`,
          `--user-data-dir=${mkdtempSync(join(scratch, "chromium-"))}`,
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--window-size=1400,900",
          "--enable-logging=stderr",
          "--v=0",
        ],
        { HOME: home },
        "stderr",
      ),
    );
  }
} finally {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}

const report = (name, list) =>
  `${name}: start-up ${median(list.map((m) => m.startupMs)).toFixed(0)} ms, PSS ${(median(list.map((m) => m.pssKiB)) / 1024).toFixed(1)} MiB`;
console.log(`runs: ${runs} each, medians`);
console.log(report("TessiVar Orvel (WebKitGTK)", ours));
console.log(report("Chromium --app", chromium));
console.log(
  `start-up ratio (ours / Chromium): ${(median(ours.map((m) => m.startupMs)) / median(chromium.map((m) => m.startupMs))).toFixed(2)}`,
);
console.log(
  `memory ratio (ours / Chromium): ${(median(ours.map((m) => m.pssKiB)) / median(chromium.map((m) => m.pssKiB))).toFixed(2)}`,
);
