// The processes a test started, as the kernel lists them.
import { readFileSync, readdirSync } from "node:fs";

const statOf = (pid) => {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
};

/** The process and everything it started that is still there. */
export function processTree(pid) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      parents.set(Number(entry), Number(statOf(entry)[1]));
    } catch {
      // gone
    }
  }
  const tree = new Set([pid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const [child, parent] of parents)
      if (tree.has(parent) && !tree.has(child)) (tree.add(child), (grew = true));
  }
  return [...tree];
}

/** Whether the process still runs: there, and not only waiting to be reaped. */
export function isRunning(pid) {
  try {
    return statOf(pid)[0] !== "Z";
  } catch {
    return false;
  }
}
