// The file side of a save: when a file was replaced, and the floor of a save of the same bytes.
import { closeSync, fsyncSync, openSync, renameSync, statSync, writeSync } from "node:fs";
import { dirname, join } from "node:path";
import { sleep } from "../../e2e/webdriver.mjs";

/** The file's identity: a save that replaces it gives a new inode or a new change time. */
export function fileIdentity(path) {
  const stat = statSync(path, { throwIfNoEntry: false });
  return stat ? `${stat.ino}:${stat.ctimeMs}` : null;
}

/** Resolves with the epoch ms at which `path` no longer has the identity `before`. */
export async function replaced(path, before, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  while (fileIdentity(path) === before) {
    if (Date.now() > end) throw new Error(`${path} was not written`);
    await sleep(1);
  }
  return performance.timeOrigin + performance.now();
}

/**
 * Milliseconds to save `bytes` over `target` as a save does it: a new file beside it written,
 * flushed to disk and renamed over it, and the folder flushed.
 */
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
