// The screen as the user sees it, through x_probe (always this checkout's build): the start to a
// key that shows up in the note, and key to pixel.
import { spawn, spawnSync } from "node:child_process";
import { join } from "node:path";
import { sleep } from "../../e2e/webdriver.mjs";
import { median } from "./stats.mjs";

const probePath = join(import.meta.dirname, "../../../build/tests/benchmarks/x_probe");
const minDarkPixels = 1500;
// How long the user waits for a key to show before clicking and typing again.
const retryMs = 1000;

/**
 * Where the note's first lines are on the screen and where the user clicks into them (no window
 * manager under Xvfb, so each window is at the top left corner): the application's editor below
 * its menu bar and header, and the top of the bare window's page.
 */
export const noteAreas = {
  ours: { x: 228, y: 172, width: 600, height: 160, click: [330, 190] },
  bare: { x: 0, y: 0, width: 600, height: 160, click: [120, 41] },
};

const regionArgs = ({ x, y, width, height }) => [x, y, width, height].map(String);

/**
 * Starts a window with `start()` and acts as a user who clicks into the note and types a key as
 * soon as a frame shows its text, and again after each second in which the key did not show. Ms
 * from the start to the window's first frame (`window`), to the text (`text`) and to the first
 * frame that shows a key (`live`, NaN when none did in two minutes); how many keys showed nothing
 * (`lost`); the epoch ms of the start (`startedAt`) and what `start()` gave (`launched`).
 */
export async function liveStart(start, area) {
  const watcher = spawn(probePath, [
    "live",
    ...regionArgs(area),
    ...area.click.map(String),
    String(minDarkPixels),
    "120000",
    String(retryMs),
  ]);
  let seen = "";
  watcher.stdout.on("data", (chunk) => (seen += chunk));
  const watched = new Promise((done) => watcher.on("exit", done));
  await sleep(100); // the probe takes the screen before the window
  const started = Date.now();
  const launched = start();
  await watched;
  const at = (name) =>
    Number(new RegExp(`^${name} (\\d+(?:\\.\\d+)?)$`, "m").exec(seen)?.[1]) - started;
  const lost = Math.max(
    0,
    (seen.match(/^typed /gm)?.length ?? 0) - (Number.isFinite(at("live")) ? 1 : 0),
  );
  return {
    window: at("window"),
    text: at("text"),
    live: at("live"),
    lost,
    startedAt: started,
    launched,
  };
}

/**
 * Types `count` keys into the focused window, each once the one before has shown; for each, the
 * epoch ms of its press (`at`) and the ms to the first change of the area wider than a caret.
 */
export function typedKeys(area, count) {
  const { stdout } = spawnSync(probePath, ["key", ...regionArgs(area), String(count)]);
  return stdout
    .toString()
    .trim()
    .split("\n")
    .map((line) => line.split(" ").map(Number))
    .filter(([at, ms]) => Number.isFinite(at) && Number.isFinite(ms))
    .map(([at, ms]) => ({ at, ms }));
}

/** The median key to pixel over `count` keys. */
export const keyToPixel = (area, count) => median(typedKeys(area, count).map((key) => key.ms));
