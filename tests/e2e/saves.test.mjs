import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import {
  closeSync,
  existsSync,
  mkdirSync,
  openSync,
  readFileSync,
  readdirSync,
  unlinkSync,
  writeFileSync,
  writeSync,
} from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import {
  harnessPath,
  openApp,
  selectInEditor,
  sleep,
  stateFileOf,
  storeOf,
  temporaryHome,
  waitUntil,
} from "./webdriver.mjs";

const noticeText = (app) =>
  app.run("return document.querySelector('.save-notice')?.textContent ?? null");

const noteBody = "<p>Opening words.</p>";

/** A HOME whose store folder is a small tmpfs holding a one-note workspace; null when mounting is not allowed. */
function homeOnSmallDisk() {
  const home = temporaryHome();
  const store = storeOf(home.home);
  mkdirSync(store, { recursive: true });
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=1m", "tmpfs", store], { stdio: "pipe" });
  } catch (error) {
    home.remove();
    return {
      skip: `mounting a tmpfs is not allowed here: ${String(error.stderr || error).trim()}`,
    };
  }
  writeFileSync(
    stateFileOf(home.home),
    JSON.stringify(oneNoteWorkspace({ title: "Full disk", bodyHtml: noteBody }), null, 2),
  );
  return {
    home: home.home,
    remove: () => {
      execFileSync("umount", [store]);
      home.remove();
    },
  };
}

/** Fills the disk under `folder` to the last byte; returns the function that frees it again. */
function fillDisk(folder) {
  const filler = join(folder, "filler");
  const file = openSync(filler, "w");
  for (const size of [64 * 1024, 512, 1]) {
    const chunk = Buffer.alloc(size, 1);
    try {
      for (;;) writeSync(file, chunk);
    } catch (error) {
      if (error.code !== "ENOSPC") throw error;
    }
  }
  closeSync(file);
  return () => unlinkSync(filler);
}

const typeAtEnd = async (app, text) => {
  await app.run(`const editor = document.querySelector('.editor-area');
    editor.focus();
    getSelection().selectAllChildren(editor);
    getSelection().collapseToEnd();
    return null;`);
  await app.type(".editor-area", text);
};

/** Presses Ctrl+Q and waits until the window no longer answers. */
async function quitAndWaitForTheWindowToClose(app, timeoutMs) {
  app.pressKeys("ctrl+q");
  const closed = () =>
    app.run("return 1").then(
      () => false,
      () => true,
    );
  await waitUntil(closed, timeoutMs, "the window to close");
}

const storedBody = (home) => JSON.parse(readFileSync(stateFileOf(home), "utf8")).notes[0].bodyHtml;

describe("saves on a disk that fills up", () => {
  test("a failed save is shown, tried again until written, and asked about at close", async (t) => {
    const disk = homeOnSmallDisk();
    if (disk.skip) return t.skip(disk.skip);
    const store = storeOf(disk.home);
    const dialogLog = join(disk.home, "dialogs.jsonl");
    const closeAnswer = join(disk.home, "close-answer.json");
    writeFileSync(closeAnswer, "false");
    const app = await openApp(disk.home, {
      args: ["--dialog-answer-file", `close=${closeAnswer}`, "--dialog-log", dialogLog],
    });
    try {
      await typeAtEnd(app, " First.");
      await waitUntil(() => storedBody(disk.home).includes("First."), 5000, "the first save");
      assert.equal(await noticeText(app), null);
      const before = readFileSync(stateFileOf(disk.home), "utf8");

      let freeDisk = fillDisk(store);
      await typeAtEnd(app, " Second.");
      const notice = await waitUntil(() => noticeText(app), 5000, "the notice");
      assert.match(
        notice,
        /^Changes are not saved: .*No space left on device \(os error 28\)\. Trying again…$/,
      );
      assert.equal(readFileSync(stateFileOf(disk.home), "utf8"), before);
      assert.deepEqual(readdirSync(store).sort(), ["filler", "tessivar_state.json"]);

      freeDisk();
      await waitUntil(
        () => storedBody(disk.home).includes("First. Second."),
        10000,
        "the retry to write what was typed",
      );
      await waitUntil(async () => (await noticeText(app)) === null, 2000, "the notice to go");

      freeDisk = fillDisk(store);
      await typeAtEnd(app, " Third.");
      await waitUntil(() => noticeText(app), 5000, "the notice");
      app.pressKeys("ctrl+w");
      const asked = await waitUntil(
        () => existsSync(dialogLog) && readFileSync(dialogLog, "utf8").trim(),
        5000,
        "the question whether to close",
      );
      assert.deepEqual(JSON.parse(asked), {
        operation: "close",
        args: {
          message: "The latest changes could not be saved: No space left on device (os error 28).",
        },
      });
      // Kept open: the page still answers, with its notice, and the retries go on.
      await sleep(500);
      assert.match(await noticeText(app), /^Changes are not saved/);
      freeDisk();
      await waitUntil(
        () => storedBody(disk.home).includes("Second. Third."),
        10000,
        "the retry after the window was kept open",
      );

      // Closing anyway closes, and leaves the last file that was written whole.
      const written = readFileSync(stateFileOf(disk.home), "utf8");
      freeDisk = fillDisk(store);
      await typeAtEnd(app, " Fourth.");
      await waitUntil(() => noticeText(app), 5000, "the notice");
      writeFileSync(closeAnswer, "true");
      await quitAndWaitForTheWindowToClose(app, 5000);
      assert.equal(readFileSync(dialogLog, "utf8").trim().split("\n").length, 2);
      assert.equal(readFileSync(stateFileOf(disk.home), "utf8"), written);
    } finally {
      await app.close();
      disk.remove();
    }
  });
});

/**
 * A program that runs the test build with every flush to disk held for `seconds`, as on a slow
 * USB stick or network home folder; null when strace cannot trace here.
 */
function slowDiskBinary(home, seconds) {
  try {
    execFileSync("strace", ["-o", "/dev/null", "true"], { stdio: "pipe" });
  } catch {
    return null;
  }
  const wrapper = join(home, "slow-disk");
  const delay = `fsync,fdatasync:delay_enter=${seconds * 1_000_000}`;
  writeFileSync(
    wrapper,
    `#!/bin/sh\nexec strace -f -qq -o /dev/null -e trace=fsync,fdatasync -e inject=${delay} ` +
      `"${harnessPath}" "$@"\n`,
    { mode: 0o755 },
  );
  return wrapper;
}

describe("saves on a slow disk", () => {
  test("what was typed before the window closed is on disk, while a save was being written", async (t) => {
    const home = seededHome(
      oneNoteWorkspace({ title: "Slow disk", bodyHtml: "<p>alpha body</p>" }),
    );
    const binary = slowDiskBinary(home.home, 4);
    if (!binary) {
      home.remove();
      return t.skip("strace cannot trace programs here");
    }
    const dialogLog = join(home.home, "dialogs.jsonl");
    const app = await openApp(home.home, {
      binary,
      args: ["--dialog-answer", "close=false", "--dialog-log", dialogLog],
    });
    try {
      await typeAtEnd(app, " first");
      // Its save is being written now, each flush held for 4 s.
      await sleep(1000);
      await typeAtEnd(app, " second");
      await quitAndWaitForTheWindowToClose(app, 40_000);
      assert.equal(existsSync(dialogLog), false, "nothing was asked");
      assert.match(storedBody(home.home).replaceAll("&nbsp;", " "), /alpha body first second/);
    } finally {
      await app.close();
      home.remove();
    }
  });
});

describe("no navigation from inside the window", () => {
  const navigation = ["go-back", "go-forward", "stop", "reload"];

  test("the context menu holds editing items only, and none over the page itself", async () => {
    const home = seededHome(oneNoteWorkspace({ title: "Menu", bodyHtml: noteBody }));
    const menuLog = join(home.home, "menus.jsonl");
    const app = await openApp(home.home, { args: ["--context-menu-log", menuLog] });
    const menus = () =>
      existsSync(menuLog) ? readFileSync(menuLog, "utf8").trim().split("\n").map(JSON.parse) : [];
    try {
      // Page points are window points below the menu bar.
      const pointOf = (selector) =>
        app.run(
          `const box = document.querySelector(arguments[0]).getBoundingClientRect();
           const top = outerHeight - innerHeight;
           return [Math.round(box.left + 8), Math.round(top + box.top + box.height / 2)];`,
          selector,
        );
      const [blankX, blankY] = await pointOf(".tessivar-root");
      app.rightClickAt(blankX, blankY);
      await waitUntil(() => menus().length === 1, 5000, "the menu over the page");
      assert.deepEqual(menus()[0], []);

      assert.equal(await selectInEditor(app, "Opening"), true);
      const [editorX, editorY] = await pointOf(".editor-area");
      app.rightClickAt(editorX, editorY);
      await waitUntil(() => menus().length === 2, 5000, "the menu over the editor");
      app.pressKeys("Escape");
      const editing = menus()[1];
      for (const item of ["cut", "copy", "paste", "select-all"]) assert.ok(editing.includes(item));
      assert.deepEqual(
        editing.filter((item) => navigation.includes(item)),
        [],
      );
      assert.notEqual(editing[0], "no-action");
      assert.notEqual(editing.at(-1), "no-action");
    } finally {
      await app.close();
      home.remove();
    }
  });

  test("no key reloads the page or goes back", async () => {
    const home = seededHome(oneNoteWorkspace({ title: "Keys", bodyHtml: noteBody }));
    const app = await openApp(home.home);
    try {
      await app.run("window.loadedOnce = true; return null");
      for (const focus of ["editor", "page"]) {
        await app.run(
          focus === "editor"
            ? "document.querySelector('.editor-area').focus(); return null"
            : "document.activeElement.blur(); return null",
        );
        for (const keys of ["F5", "ctrl+r", "ctrl+shift+r", "shift+F5", "ctrl+F5", "alt+Left"])
          app.pressKeys(keys);
        await sleep(500);
        assert.equal(await app.run("return window.loadedOnce === true"), true, focus);
      }
    } finally {
      await app.close();
      home.remove();
    }
  });
});
