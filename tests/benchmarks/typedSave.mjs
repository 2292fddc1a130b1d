// The application's own save of one typed character: from the key to the state file replaced
// (every save renames a new file into place), less the pause the page waits before a save.
import { statSync } from "node:fs";
import { sleep } from "../e2e/webdriver.mjs";

export const saveDelayMs = 450;
const now = () => performance.timeOrigin + performance.now();

/** Types one character into `selector` and waits for `file` to be replaced; times in epoch ms. */
export async function typedSave(app, selector, file) {
  const before = statSync(file).ino;
  const key = now();
  await app.type(selector, "x");
  while (statSync(file, { throwIfNoEntry: false })?.ino === before) await sleep(1);
  const stored = now();
  return { key, stored, ms: stored - key - saveDelayMs };
}
