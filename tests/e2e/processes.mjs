// The processes a test started, as the kernel lists them.
import { readFileSync, readdirSync } from "node:fs";

const statOf = (pid) => {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
};

const processIds = () => readdirSync("/proc").filter((entry) => /^\d+$/.test(entry));

/** The process and everything it started that is still there. */
export function processTree(pid) {
  const parents = new Map();
  for (const entry of processIds()) {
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

/**
 * The processes whose environment names `home` as HOME: those a test started in it, also once
 * they outlive their parent and leave its tree.
 */
export function processesOfHome(home) {
  const entry = `HOME=${home}`;
  return processIds()
    .filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/environ`, "latin1").split("\0").includes(entry);
      } catch {
        return false;
      }
    })
    .map(Number);
}
