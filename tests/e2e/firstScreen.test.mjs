// The first screen kept from the last session: the window's first frame draws it, the live
// workspace takes over with nothing between, and it is drawn only for the state file and the
// window size it was kept with.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";
import { rgbPng } from "./fixtures/png.mjs";
import { processTree } from "./processes.mjs";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import {
  buildDir,
  harnessPath,
  openApp,
  readStoredState,
  sleep,
  stateFileOf,
  storeOf,
  waitForStored,
  waitUntil,
} from "./webdriver.mjs";

const probe = join(buildDir, "tests/benchmarks/x_probe");
const pictureFileOf = (home) => join(storeOf(home), "tessivar_first_screen.bin");
// The web view on the screen, below the menu bar (no window manager under Xvfb, so the window is
// at the top left corner); its size in the configured window.
const viewArea = { x: 0, y: 40, width: 1400, height: 860 };
const viewSize = { width: 1400, height: 900 };

// Logs on the page's console once the live workspace is drawn.
const scratch = mkdtempSync(join(tmpdir(), "tessivar-first-screen-"));
const liveLog = join(scratch, "live.js");
writeFileSync(
  liveLog,
  `(() => {
    if (window.top !== window) return;
    const watch = () =>
      document.querySelector("#root .tessivar-root")
        ? requestAnimationFrame(() => console.log("live-workspace"))
        : requestAnimationFrame(watch);
    requestAnimationFrame(watch);
  })();`,
);
after(() => rmSync(scratch, { recursive: true, force: true }));

/**
 * Each frame the view's area showed during a start in `home`, up to a second after the live
 * workspace: `{ hash, magenta }` (the number of pure magenta pixels). The screen before the window
 * is left out.
 */
async function framesOfStart(home) {
  const watcher = spawn(probe, ["frames", ...Object.values(viewArea).map(String), "60000"]);
  let seen = "";
  watcher.stdout.on("data", (chunk) => (seen += chunk));
  await sleep(100);
  const app = spawn(harnessPath, ["--console", "--script", liveLog], {
    env: { ...process.env, HOME: home, GSETTINGS_BACKEND: "memory" },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let told = "";
  app.stderr.on("data", (chunk) => (told += chunk));
  try {
    await waitUntil(() => told.includes("live-workspace"), 60000, "the live workspace");
    await sleep(1000);
  } finally {
    watcher.kill();
    for (const pid of processTree(app.pid).reverse()) {
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // gone
      }
    }
  }
  await sleep(500);
  return seen
    .trim()
    .split("\n")
    .slice(1)
    .map((line) => {
      const [, hash, magenta] = line.split(" ");
      return { hash, magenta: Number(magenta) };
    });
}

/** A PNG image all of pure magenta. */
function magentaPng(width, height) {
  const row = Buffer.alloc(1 + width * 3);
  for (let x = 0; x < width; ++x) row.set([255, 0, 255], 1 + x * 3);
  return rgbPng(width, height, Buffer.concat(Array(height).fill(row)));
}

/** Keeps `png` as the shell keeps a picture: after a line naming the state file, to the ns. */
function keepPicture(home, png) {
  const file = statSync(stateFileOf(home), { bigint: true });
  const identity =
    `{"stateFile":{"device":${file.dev},"inode":${file.ino},"modifiedNs":${file.mtimeNs},` +
    `"size":${file.size}}}\n`;
  writeFileSync(pictureFileOf(home), Buffer.concat([Buffer.from(identity), png]));
}

/** The state file a kept picture names (its numbers whole, as JSON.parse would not keep them). */
function keptPicture(home) {
  const bytes = readFileSync(pictureFileOf(home));
  const end = bytes.indexOf(10);
  const header = bytes.subarray(0, end).toString();
  const png = bytes.subarray(end + 1);
  const number = (name) => BigInt(new RegExp(`"${name}":(\\d+)`).exec(header)[1]);
  return {
    stateFile: { inode: number("inode"), modifiedNs: number("modifiedNs") },
    width: png.readUInt32BE(16),
    height: png.readUInt32BE(20),
  };
}

/**
 * Closes the window as the user does, once the page has told the shell that its first screen is
 * shown (a picture is kept only then), and waits for the picture.
 */
async function closeKeeping(app) {
  const picture = pictureFileOf(app.home);
  rmSync(picture, { force: true });
  try {
    await app.run("return window.__SHELL_BRIDGE__.whenFirstScreenShown()");
    // The shell's own wait for it ends just after the page's.
    await sleep(200);
    app.pressKeys("ctrl+q");
    await waitUntil(() => existsSync(picture), 10000, "the first screen to be kept");
  } finally {
    await app.close();
  }
}

const viewPixels = viewArea.width * viewArea.height;

describe("the first screen of the last session", () => {
  test("the next start's first frame is the kept screen; the live workspace takes over unchanged and takes the keys", async () => {
    const home = seededHome(
      oneNoteWorkspace({
        title: "Kept note",
        bodyHtml: "<p>First line of the kept note.</p><p>Second line.</p>",
      }),
    );
    try {
      await closeKeeping(await openApp(home.home));
      const kept = keptPicture(home.home);
      assert.deepEqual({ width: kept.width, height: kept.height }, viewSize);
      const state = statSync(stateFileOf(home.home), { bigint: true });
      assert.deepEqual(kept.stateFile, { inode: state.ino, modifiedNs: state.mtimeNs });

      // One frame from the window's first to the live workspace's: the picture is the workspace.
      const frames = await framesOfStart(home.home);
      assert.equal(new Set(frames.map((frame) => frame.hash)).size, 1, JSON.stringify(frames));

      // Drawn over the page while it starts, the picture leaves the keys to the live workspace.
      const app = await openApp(home.home);
      try {
        await app.type("#root .editor-area", " Typed after the handover.");
        await waitForStored(home.home, (stored) =>
          stored.notes[0].bodyHtml.includes("Typed after the handover."),
        );
      } catch (error) {
        await app.close();
        throw error;
      }
      await closeKeeping(app);
      const later = statSync(stateFileOf(home.home), { bigint: true });
      assert.deepEqual(keptPicture(home.home).stateFile, {
        inode: later.ino,
        modifiedNs: later.mtimeNs,
      });
    } finally {
      home.remove();
    }
  });

  const cases = [
    { name: "kept with this state file", shown: true },
    {
      name: "kept before the state file changed",
      change: (home) => {
        const state = readStoredState(home);
        state.notes[0].title = "Changed elsewhere";
        writeFileSync(stateFileOf(home), JSON.stringify(state, null, 2));
      },
    },
    { name: "taken in a window of another size", size: { width: 700, height: 450 } },
    { name: "not an image", bytes: Buffer.from("<p>not an image</p>") },
    {
      name: "an image of the view's size cut short",
      bytes: magentaPng(viewSize.width, viewSize.height).subarray(0, 200),
    },
  ];
  test("a kept screen is drawn only for its state file and window size, and nothing comes between it and the live workspace", async () => {
    for (const { name, shown = false, change, size = viewSize, bytes } of cases) {
      const home = seededHome(oneNoteWorkspace({ title: "Picture", bodyHtml: "<p>Body</p>" }));
      try {
        keepPicture(home.home, bytes ?? magentaPng(size.width, size.height));
        change?.(home.home);
        const frames = await framesOfStart(home.home);
        const pictured = frames.filter((frame) => frame.magenta > 0);
        if (!shown) {
          assert.deepEqual(pictured, [], name);
          continue;
        }
        assert.equal(frames.length, 2, `${name}: ${JSON.stringify(frames)}`);
        assert.equal(frames[0].magenta, viewPixels, name);
        assert.equal(frames[1].magenta, 0, name);
      } finally {
        home.remove();
      }
    }
  });
});
