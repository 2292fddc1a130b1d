// The floor of a file save: the same bytes written to a new file beside the target, flushed to
// disk, renamed over it, and the folder flushed.
import { closeSync, fsyncSync, openSync, renameSync, writeSync } from "node:fs";
import { dirname, join } from "node:path";

/** Milliseconds to write `bytes` to `target` as a save does it. */
export function rawWriteMs(bytes, target) {
  const temp = join(dirname(target), ".raw-write.tmp");
  const from = performance.now();
  const fd = openSync(temp, "w");
  for (let at = 0; at < bytes.length; ) at += writeSync(fd, bytes, at, bytes.length - at);
  fsyncSync(fd);
  closeSync(fd);
  renameSync(temp, target);
  const folder = openSync(dirname(target), "r");
  fsyncSync(folder);
  closeSync(folder);
  return performance.now() - from;
}
