// Start-up as the user sees it: from process start to the first frame in which the window's
// pixels show the open note's first lines (x_probe, always this checkout's build), and to the
// page's first frame of the live workspace (until then the window may show the picture of the
// last session's first screen that the shell kept).
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { processTree } from "../e2e/processes.mjs";
import { buildDir, sleep } from "../e2e/webdriver.mjs";

const probe = join(import.meta.dirname, "../../build/tests/benchmarks/x_probe");
const minDarkPixels = "1500";
const harness = join(buildDir, "tests/e2e/tessivar-harness");

/**
 * Where the note's first lines are on the screen (no window manager under Xvfb, so the window is
 * at the top left corner): in the application's editor, and at the top of a bare window's page.
 */
export const noteArea = { ours: ["240", "200", "600", "200"], floor: ["0", "0", "600", "200"] };

// Prints "live-workspace <epoch ms>" at the first frame that draws the live workspace (with the
// open note's body, if any); the shell's picture of the last session goes two frames later.
const liveProbe = `(() => {
  if (window.top !== window) return;
  const live = () => {
    const root = document.querySelector("#root .tessivar-root");
    const editor = document.querySelector("#root .editor-area");
    return root && (!editor || editor.firstChild);
  };
  const watch = () => {
    if (!live()) return requestAnimationFrame(watch);
    requestAnimationFrame(() =>
      console.log("live-workspace " + (performance.timeOrigin + performance.now()).toFixed(1)));
  };
  requestAnimationFrame(watch);
})();`;
const liveProbeFile = join(mkdtempSync(join(tmpdir(), "tessivar-live-")), "live.js");
writeFileSync(liveProbeFile, liveProbe);

/** The application of the build under test, telling when it shows the live workspace. */
export const oursLogged = [harness, ["--console", "--script", liveProbeFile]];

function endTree(child) {
  for (const pid of processTree(child.pid).reverse()) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // gone
    }
  }
}

/**
 * Ms from starting the command to the first frame showing the note (`frame`), and to the live
 * workspace (`live`, for oursLogged); NaN when none came within a minute.
 */
export async function firstFrame(command, commandArgs, env, area) {
  const watcher = spawn(probe, ["text", ...area, minDarkPixels, "60000"]);
  let seen = "";
  watcher.stdout.on("data", (chunk) => (seen += chunk));
  const watched = new Promise((done) => watcher.on("exit", done));
  await sleep(100);
  const started = Date.now();
  const child = spawn(command, commandArgs, {
    env: { ...process.env, GSETTINGS_BACKEND: "memory", ...env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let told = "";
  const logged = command === harness;
  const live = new Promise((done) => {
    // The page's console comes on standard error.
    child.stderr.on("data", (chunk) => {
      told += chunk;
      const match = /live-workspace (\d+(?:\.\d+)?)/.exec(told);
      if (match) done(Number(match[1]));
    });
    setTimeout(() => done(NaN), logged ? 60000 : 0);
  });
  await watched;
  const liveAt = await live;
  endTree(child);
  await sleep(500);
  const at = Number(seen.trim());
  return { frame: Number.isFinite(at) ? at - started : NaN, live: liveAt - started };
}

/**
 * A session of the build under test in the HOME that ends as the user ends it (Ctrl+Q once the
 * live workspace is shown), so that the next start is the usual one.
 */
export async function previousSession(env) {
  const child = spawn(oursLogged[0], oursLogged[1], {
    env: { ...process.env, GSETTINGS_BACKEND: "memory", ...env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  const ended = new Promise((done) => child.on("exit", done));
  let told = "";
  await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error("no live workspace")), 60000);
    child.stderr.on("data", (chunk) => {
      told += chunk;
      if (told.includes("live-workspace")) (clearTimeout(timer), done());
    });
  });
  await sleep(500);
  const window = execFileSync("xdotool", ["search", "--name", "^TessiVar Orvel$"])
    .toString()
    .trim()
    .split("\n")[0];
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  execFileSync("xdotool", ["key", "ctrl+q"]);
  await Promise.race([ended, sleep(15000)]);
  endTree(child);
  // Its web processes end too before the next start, as they have long before a usual one.
  await sleep(1500);
}
