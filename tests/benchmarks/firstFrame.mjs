// Start-up as the user sees it: from process start to the first frame in which the window's
// pixels show the open note's first lines (x_probe, always this checkout's build).
import { spawn } from "node:child_process";
import { join } from "node:path";
import { processTree } from "../e2e/processes.mjs";
import { sleep } from "../e2e/webdriver.mjs";

const probe = join(import.meta.dirname, "../../build/tests/benchmarks/x_probe");
const minDarkPixels = "1500";

/**
 * Where the note's first lines are on the screen (no window manager under Xvfb, so the window is
 * at the top left corner): in the application's editor, and at the top of a bare window's page.
 */
export const noteArea = { ours: ["240", "200", "600", "200"], floor: ["0", "0", "600", "200"] };

/** Ms from starting the command to that frame, NaN when none came within a minute. */
export async function firstFrame(command, commandArgs, env, area) {
  const watcher = spawn(probe, ["text", ...area, minDarkPixels, "60000"]);
  let seen = "";
  watcher.stdout.on("data", (chunk) => (seen += chunk));
  const watched = new Promise((done) => watcher.on("exit", done));
  await sleep(100);
  const started = Date.now();
  const child = spawn(command, commandArgs, {
    env: { ...process.env, GSETTINGS_BACKEND: "memory", ...env },
    stdio: "ignore",
  });
  await watched;
  for (const pid of processTree(child.pid).reverse()) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // gone
    }
  }
  await sleep(500);
  const at = Number(seen.trim());
  return Number.isFinite(at) ? at - started : NaN;
}
