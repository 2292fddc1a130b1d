// The windows the benchmarks measure: the shipped executable, the test executable (the same
// libraries, with page scripts of the benchmark's) and the bare window; started as processes of
// their own, ended as a user ends them or cut short, and their memory as the kernel accounts it.
import { execFileSync, spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { isRunning, processTree } from "../../e2e/processes.mjs";
import {
  applicationWindow,
  buildDir,
  harnessPath,
  sleep,
  waitUntil,
} from "../../e2e/webdriver.mjs";

export const shippedPath = join(buildDir, "tessivar");
export const bareWindowPath = join(buildDir, "tests/benchmarks/bare_window");
export { harnessPath };

/**
 * Starts the command with HOME (and the shared caches) in `env`; `output()` is what it printed on
 * either stream so far, `exited` settles when it ends.
 */
export function launch(command, args, env) {
  const child = spawn(command, args, {
    env: { ...process.env, GSETTINGS_BACKEND: "memory", ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let text = "";
  child.stdout.on("data", (chunk) => (text += chunk));
  child.stderr.on("data", (chunk) => (text += chunk));
  const exited = new Promise((done) => child.on("exit", done));
  return { pid: child.pid, output: () => text, exited };
}

/** Ends the process and everything it started, and waits until they are gone. */
export async function endTree(pid) {
  const members = processTree(pid).reverse();
  for (const member of members)
    try {
      process.kill(member, "SIGKILL");
    } catch {
      // gone
    }
  await waitUntil(() => !members.some(isRunning), 10000, "the processes to end").catch(() => {});
}

/**
 * Closes the application as the user does (Ctrl+Q in its window), waits for it and its web
 * processes to end, and cuts short what is left after 30 s or when it shows no window.
 */
export async function closeNormally(launched) {
  const members = processTree(launched.pid);
  try {
    execFileSync("xdotool", ["windowfocus", "--sync", applicationWindow()]);
    execFileSync("xdotool", ["key", "ctrl+q"]);
  } catch {
    console.error(`no application window to close; it printed:\n${launched.output()}`);
    return endTree(launched.pid);
  }
  await Promise.race([launched.exited, sleep(30000)]);
  await waitUntil(() => !members.some(isRunning), 10000, "the web processes to end").catch(
    () => {},
  );
  await endTree(launched.pid);
}

/** Proportional set size, in KiB, of the process and all its descendants. */
export function pssKiB(pid) {
  let total = 0;
  for (const member of processTree(pid)) {
    try {
      const rollup = readFileSync(`/proc/${member}/smaps_rollup`, "utf8");
      total += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone
    }
  }
  return total;
}

/**
 * The PSS of the tree once it has stopped growing: sampled each second until three samples in a
 * row are within 1% of the one before, for at most two minutes.
 */
export async function settledPssKiB(pid) {
  let last = pssKiB(pid);
  for (let second = 0, steady = 0; second < 120 && steady < 3; second += 1) {
    await sleep(1000);
    const now = pssKiB(pid);
    steady = Math.abs(now - last) <= last * 0.01 ? steady + 1 : 0;
    last = now;
  }
  return last;
}
