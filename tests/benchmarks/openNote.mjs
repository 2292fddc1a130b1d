// The application's window with its open note's body on screen, for the benchmarks that time it.
import { sleep } from "../e2e/webdriver.mjs";

/** Loads the page and waits until the open note's body is drawn and the page has settled. */
export async function showOpenNote(app) {
  // A whole save of the 50 MB workspace, its read included, takes longer than the driver's 30 s.
  await app.setScriptTimeout(120000);
  await app.navigate();
  await app.waitFor(
    "return document.querySelector('.editor-area')?.textContent.length > 0",
    120000,
  );
  await sleep(1000);
}
