// The first screen kept from the last session: drawn in the first frame of the next start, handed
// over to the live workspace, never shown for a changed state file, and inert whatever it holds.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import {
  openApp,
  readStoredState,
  stateFileOf,
  storeOf,
  waitForStored,
  waitUntil,
} from "./webdriver.mjs";

const pictureFileOf = (home) => join(storeOf(home), "tessivar_first_screen.json");

// Records what each frame of the page shows, as it changes, until the live workspace: the
// picture, the live workspace, the loading screen or nothing; and the picture's texts.
const frameLog = `(() => {
  if (window.top !== window) return;
  const frames = (window.__frames = []);
  const shown = () => {
    const picture = document.getElementById("first-screen");
    if (picture) {
      window.__pictureTexts ??= {
        title: picture.querySelector("input")?.value,
        body: picture.querySelector(".editor-area")?.textContent,
      };
      return "picture";
    }
    const root = document.getElementById("root");
    if (root?.querySelector(".tessivar-root")) return "live";
    return root?.firstChild ? "loading" : "blank";
  };
  const watch = () => {
    const now = shown();
    if (frames.at(-1) !== now) frames.push(now);
    if (now !== "live") requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
})();`;

const scratch = mkdtempSync(join(tmpdir(), "tessivar-first-screen-"));
const frameLogFile = join(scratch, "frames.js");
writeFileSync(frameLogFile, frameLog);
after(() => rmSync(scratch, { recursive: true, force: true }));

const startLogged = (home) => openApp(home, { args: ["--script", frameLogFile] });
const framesOf = (app) => app.run("return window.__frames");

/** Closes the window as the user does, once the picture is kept. */
async function closeKeeping(app) {
  const picture = pictureFileOf(app.home);
  rmSync(picture, { force: true });
  app.pressKeys("ctrl+q");
  await waitUntil(() => existsSync(picture), 10000, "the first screen to be kept");
  await app.close();
}

const liveTexts = (app) =>
  app.run(`return {
    title: document.querySelector("#root input").value,
    body: document.querySelector("#root .editor-area").textContent,
  }`);

describe("the first screen of the last session", () => {
  test("a second start draws it first, then the live workspace takes over with the same text", async () => {
    const home = seededHome(
      oneNoteWorkspace({
        title: "Kept note",
        bodyHtml: "<p>First line of the kept note.</p><p>Second line.</p>",
      }),
    );
    try {
      await closeKeeping(await openApp(home.home));

      const app = await startLogged(home.home);
      try {
        const frames = await framesOf(app);
        // Nothing before the picture but the empty page; no loading screen, nothing blank after.
        const from = frames.indexOf("picture");
        assert.ok(from >= 0, `frames: ${frames}`);
        assert.deepEqual(frames.slice(0, from), from ? ["blank"] : []);
        assert.deepEqual(frames.slice(from), ["picture", "live"]);
        const live = await liveTexts(app);
        assert.deepEqual(await app.run("return window.__pictureTexts"), live);
        assert.deepEqual(live, {
          title: "Kept note",
          body: "First line of the kept note.Second line.",
        });

        // The live editor takes the keys.
        await app.type("#root .editor-area", " Typed after the handover.");
        await waitForStored(home.home, (state) =>
          state.notes[0].bodyHtml.includes("Typed after the handover."),
        );
        await closeKeeping(app);
      } catch (error) {
        await app.close();
        throw error;
      }

      // The state file changed by another hand since: no picture.
      const state = readStoredState(home.home);
      state.notes[0].title = "Changed elsewhere";
      writeFileSync(stateFileOf(home.home), JSON.stringify(state, null, 2));
      const changed = await startLogged(home.home);
      try {
        assert.ok(!(await framesOf(changed)).includes("picture"));
        assert.equal((await liveTexts(changed)).title, "Changed elsewhere");
      } finally {
        await changed.close();
      }
    } finally {
      home.remove();
    }
  });

  test("a hostile picture runs and fetches nothing", async () => {
    const requested = [];
    const server = createServer((request, response) => {
      requested.push(request.url);
      response.end("");
    });
    await new Promise((done) => server.listen(0, "127.0.0.1", done));
    const remote = `http://127.0.0.1:${server.address().port}`;
    const home = seededHome(oneNoteWorkspace({ title: "Hostile", bodyHtml: "<p>Body</p>" }));
    try {
      const html =
        `<div class="tessivar-root"><p class="editor-area">Hostile picture</p>` +
        `<script>window.__ran = "script"</script>` +
        `<img src="x" onerror="window.__ran = 'onerror'">` +
        `<img src="${remote}/img.png">` +
        `<div style="width:9px;height:9px;background-image:url(${remote}/background.png)"></div>` +
        `<div style="width:9px;height:9px;background-image:u\\72l(${remote}/escaped.png)"></div>` +
        `<link rel="stylesheet" href="${remote}/sheet.css">` +
        `<style>@import url("${remote}/import.css");</style>` +
        `<svg><image href="${remote}/svg.png" width="9" height="9"></image>` +
        `<animate onbegin="window.__ran = 'animate'" attributeName="x" dur="1s"></animate></svg>` +
        `<iframe src="${remote}/frame"></iframe>` +
        `<video poster="${remote}/poster.png"></video>` +
        `<input autofocus onfocus="window.__ran = 'focus'">` +
        `<details open ontoggle="window.__ran = 'toggle'"><summary>s</summary></details>` +
        `<form action="${remote}/form"><button>send</button></form></div>`;
      // Kept as the shell keeps it: with the state file's identity, to the nanosecond.
      const file = statSync(stateFileOf(home.home), { bigint: true });
      writeFileSync(
        pictureFileOf(home.home),
        `{"stateFile":{"device":${file.dev},"inode":${file.ino},"size":${file.size},` +
          `"modifiedNs":${file.mtimeNs}},"html":${JSON.stringify(html)}}`,
      );
      const app = await startLogged(home.home);
      try {
        assert.deepEqual(
          (await framesOf(app)).filter((frame) => frame !== "blank"),
          ["picture", "live"],
        );
        assert.equal((await app.run("return window.__pictureTexts")).body, "Hostile picture");
        await new Promise((done) => setTimeout(done, 1000));
        assert.equal(await app.run("return window.__ran ?? null"), null);
        assert.deepEqual(requested, []);
      } finally {
        await app.close();
      }
    } finally {
      server.close();
      home.remove();
    }
  });
});
