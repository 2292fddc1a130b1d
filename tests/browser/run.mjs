// Runs the browser tests against the built interface: the folder named by UI_DIST, or
// ui/dist, built first when any source is newer.
import { spawnSync } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const testsDir = path.dirname(fileURLToPath(import.meta.url));
const uiDir = path.resolve(testsDir, "../../ui");

function newestChange(dir) {
  let newest = 0;
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name === "node_modules" || entry.name === "dist") continue;
    const full = path.join(dir, entry.name);
    newest = Math.max(newest, entry.isDirectory() ? newestChange(full) : statSync(full).mtimeMs);
  }
  return newest;
}

function builtTime(distDir) {
  try {
    return statSync(path.join(distDir, "index.html")).mtimeMs;
  } catch {
    return -Infinity;
  }
}

function run(command, args, options) {
  const result = spawnSync(command, args, { stdio: "inherit", ...options });
  if (result.status !== 0) process.exit(result.status ?? 1);
}

let distDir = process.env.UI_DIST;
if (!distDir) {
  distDir = path.join(uiDir, "dist");
  if (builtTime(distDir) < newestChange(uiDir)) run("npm", ["run", "build"], { cwd: uiDir });
}

const testFiles = readdirSync(testsDir)
  .filter((name) => name.endsWith(".test.mjs"))
  .map((name) => path.join(testsDir, name));
run(process.execPath, ["--test", ...testFiles], {
  env: { ...process.env, UI_DIST: path.resolve(distDir) },
});
