// File bindings: writing a whole file. Loaded on demand.
import { invokeCommand } from "./core";

/** Writes the bytes as the whole file at the path; the bytes travel as the request body. */
export async function writeFileBytes(path: string, bytes: Uint8Array): Promise<void> {
  await invokeCommand("fs.write_file", bytes, {
    headers: { path: encodeURIComponent(path) },
  });
}
