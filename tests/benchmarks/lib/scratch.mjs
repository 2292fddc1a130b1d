// One temporary folder for a benchmark's files, removed when the process ends however it ends.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** A new folder in the system's temporary one, gone when the process exits. */
export function scratchFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), `tessivar-${name}-`));
  const remove = () => rmSync(folder, { recursive: true, force: true, maxRetries: 10 });
  process.on("exit", remove);
  for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(130));
  return folder;
}
