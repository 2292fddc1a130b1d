// The shell's main-loop probe (the test build's --stall-log) logs "<monotonic ms> <gap ms>" for
// every late turn of the loop, CLOCK_MONOTONIC milliseconds; Node's hrtime reads the same clock.
import { readFileSync } from "node:fs";

/** The longest gap the probe logged that ended in the span from `from` to `to`. */
export function loopStall(log, from, to) {
  let longest = 0;
  for (const line of readFileSync(log, "utf8").split("\n")) {
    const [at, gap] = line.split(" ").map(Number);
    if (at >= from && at - gap <= to) longest = Math.max(longest, gap);
  }
  return longest;
}

/** Now on the probe's clock. */
export const monotonicNow = () => Number(process.hrtime.bigint()) / 1e6;
