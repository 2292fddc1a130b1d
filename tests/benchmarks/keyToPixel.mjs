// Key to pixel: keys sent through X into an editable element of the window, each timed from the
// press to the first change of the element's pixels (x_probe, always this checkout's build).
import { execFileSync, spawnSync } from "node:child_process";
import { join } from "node:path";

const probe = join(import.meta.dirname, "../../build/tests/benchmarks/x_probe");
// NaN when nothing was measured (every key timed out), so a row is still printed.
const median = (values) =>
  values.length === 0 ? NaN : [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** The median ms from key to pixel over `count` keys typed at the start of the element's view. */
export async function keyToPixel(app, selector, count) {
  const [left, top, width, height] = await app.run(
    `const target = document.querySelector(arguments[0]);
     target.focus();
     getSelection().selectAllChildren(target);
     getSelection().collapseToEnd();
     target.scrollTop = 0;
     const box = target.getBoundingClientRect();
     return [box.left, box.top, Math.min(box.width, 900), Math.min(box.height, 400)].map(Math.round);`,
    selector,
  );
  const [x, y] = await app.screenOrigin();
  // The caret is at the end of the text: type at the start of the view's first line instead.
  await app.run(
    `const target = document.querySelector(arguments[0]);
    const range = document.caretRangeFromPoint(target.getBoundingClientRect().left + 20, target.getBoundingClientRect().top + 20);
    getSelection().removeAllRanges(); getSelection().addRange(range); return null;`,
    selector,
  );
  const window = execFileSync("xdotool", ["search", "--name", "^TessiVar Orvel$"])
    .toString()
    .split("\n")[0];
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  const { stdout } = spawnSync(probe, [
    "key",
    String(x + left),
    String(y + top),
    String(width),
    String(height),
    String(count),
  ]);
  // A key whose change never showed ends the probe with "timeout".
  return median(stdout.toString().trim().split("\n").map(Number).filter(Number.isFinite));
}
