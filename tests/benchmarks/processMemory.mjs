// Memory of a process and everything it started, as the kernel accounts it.
import { readFileSync } from "node:fs";
import { processTree } from "../e2e/processes.mjs";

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
