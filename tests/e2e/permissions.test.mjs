import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { outcome, sleep, startOnStartPage, webHandlerEnv } from "./webdriver.mjs";

describe("the permission table in the real window", () => {
  let app;
  before(async () => {
    app = await startOnStartPage({ webHandler: webHandlerEnv() });
  });
  after(() => app.close());

  test("admits a granted call of the page", async () => {
    const [how, info] = await outcome(app, `window.__SHELL__.fs.stat(${JSON.stringify(app.home)})`);
    assert.equal(how, "resolved");
    assert.equal(info.isDirectory, true);
    assert.deepEqual(await outcome(app, "window.__SHELL__.dialog.message('Saved')"), [
      "resolved",
      null,
    ]);
  });

  test("refuses the developer-tools toggle, naming it", async () => {
    const [how, text] = await outcome(
      app,
      "window.__SHELL_BRIDGE__.invoke('webview.toggle_devtools', {})",
    );
    assert.equal(how, "rejected");
    assert.match(text, /webview\.toggle_devtools/);
    assert.match(text, /denied/);
  });

  test("refuses the file-size read and answers a granted command nothing uses", async () => {
    const [refused, text] = await outcome(
      app,
      `window.__SHELL_BRIDGE__.invoke('fs.size', { path: ${JSON.stringify(app.home)} })`,
    );
    assert.deepEqual([refused, /fs\.size/.test(text)], ["rejected", true]);
    assert.deepEqual(
      await outcome(app, "window.__SHELL_BRIDGE__.invoke('window.is_focused', {})"),
      ["rejected", "window.is_focused is not available in this shell"],
    );
  });

  test("refuses addresses outside the scopes before anything is sent or opened", async () => {
    for (const url of [
      "http://caselaw.tessivar.app/judgment/1",
      "https://caselaw.tessivar.app@example.com/judgment/1",
      "https://example.com/",
    ]) {
      const [how, text] = await outcome(
        app,
        `window.__SHELL__.http.fetch({ method: "GET", url: ${JSON.stringify(url)}, headers: [] })`,
      );
      assert.equal(how, "rejected", url);
      assert.match(text, /outside the HTTP client's scope/);
    }
    const [how, text] = await outcome(app, "window.__SHELL__.opener.openUrl('file:///etc/passwd')");
    assert.deepEqual([how, /not allowed/.test(text)], ["rejected", true]);
  });

  test("hands the system launcher's failure to the page", async () => {
    const [how, text] = await outcome(
      app,
      // No handler for tel: addresses is installed here, so the system's launcher fails.
      "window.__SHELL__.opener.openUrl('tel:+31201234567')",
    );
    assert.equal(how, "rejected");
    assert.equal(text, "Operation not supported");
  });
});

describe("a write through the save dialog", () => {
  const outside = mkdtempSync(join(tmpdir(), "tessivar-export-"));
  const chosen = join(outside, "Untitled note.doc");
  let app;
  before(async () => {
    app = await startOnStartPage({
      args: ["--dialog-answer", `save=${JSON.stringify(chosen)}`],
    });
  });
  after(async () => {
    await app.close();
    rmSync(outside, { recursive: true, force: true });
  });

  test("writes to the path the dialog chose, even outside the home folder", async () => {
    const written = await app.run(`
      const path = await window.__SHELL__.dialog.save({ defaultPath: "Untitled note.doc" });
      await window.__SHELL__.fs.writeFile(path, new TextEncoder().encode("<p>note</p>"));
      return path;`);
    assert.equal(written, chosen);
    assert.equal(readFileSync(chosen, "utf8"), "<p>note</p>");
  });

  test("refuses a write outside the home folder that no dialog produced", async () => {
    const other = join(outside, "other.doc");
    const [how, text] = await outcome(
      app,
      `window.__SHELL__.fs.writeFile(${JSON.stringify(other)}, new Uint8Array([1, 2]))`,
    );
    assert.deepEqual([how, /forbidden path/.test(text)], ["rejected", true]);
    assert.equal(existsSync(other), false);
  });
});

describe("native dialogs", () => {
  let app;
  before(async () => {
    app = await startOnStartPage();
  });
  after(() => app.close());

  const ask = (call) =>
    app.run(`window.answer = undefined;
      (${call}).then((value) => (window.answer = { value }), (error) => (window.answer = { error }));
      return null;`);
  const answer = () => app.waitFor("return window.answer");

  test("a file picked in the open dialog reaches the page and may then be read", async () => {
    const folder = mkdtempSync(join(tmpdir(), "tessivar-pick-"));
    const picked = join(folder, "brief.pdf");
    writeFileSync(picked, "%PDF-1.7");
    try {
      await ask(
        `window.__SHELL__.dialog.open({ filters: [{ name: "Documents", extensions: ["pdf", "docx", "doc"] }] })`,
      );
      const dialog = execFileSync("xdotool", [
        "search",
        "--sync",
        "--onlyvisible",
        "--name",
        "^Open$",
      ])
        .toString()
        .trim()
        .split("\n")[0];
      await sleep(800); // until the dialog takes keys
      execFileSync("xdotool", ["windowfocus", "--sync", dialog]);
      execFileSync("xdotool", ["key", "ctrl+l"]);
      await sleep(300);
      execFileSync("xdotool", ["type", "--delay", "10", picked]);
      await sleep(300);
      execFileSync("xdotool", ["key", "Return"]);
      assert.deepEqual(await answer(), { value: picked });
      const [how, info] = await outcome(app, `window.__SHELL__.fs.stat(${JSON.stringify(picked)})`);
      assert.deepEqual([how, info.size], ["resolved", 8]);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("a confirmation box closed without agreeing answers false", async () => {
    await ask(`window.__SHELL__.dialog.confirm("Delete this note?")`);
    await sleep(800); // until the box is shown and takes keys
    execFileSync("xdotool", ["key", "Escape"]);
    assert.deepEqual(await answer(), { value: false });
  });
});

describe("drag regions", () => {
  let app;
  before(async () => {
    app = await startOnStartPage();
  });
  after(() => app.close());

  const windowId = () =>
    execFileSync("xdotool", ["search", "--name", "^TessiVar Orvel$"])
      .toString()
      .trim()
      .split("\n")[0];
  const position = (id) => {
    const shell = execFileSync("xdotool", ["getwindowgeometry", "--shell", id]).toString();
    return { x: Number(/X=(-?\d+)/.exec(shell)[1]), y: Number(/Y=(-?\d+)/.exec(shell)[1]) };
  };

  test("a press on a marked region moves the window; a press on its child does not", async () => {
    await app.run(`
      const region = document.createElement("div");
      region.setAttribute("data-shell-drag-region", "");
      region.style.cssText = "position:fixed;inset:0;z-index:1000;padding:100px";
      const child = document.createElement("span");
      child.textContent = "title";
      child.style.cssText = "display:block;width:200px;height:100px";
      region.append(child);
      document.body.append(region);
      return null;`);
    const id = windowId();
    const drag = async (fromX, fromY) => {
      const start = position(id);
      execFileSync("xdotool", ["mousemove", "--window", id, String(fromX), String(fromY)]);
      execFileSync("xdotool", ["mousedown", "1"]);
      await sleep(300);
      for (let step = 1; step <= 5; ++step) {
        execFileSync("xdotool", ["mousemove_relative", "--", "20", "10"]);
        await sleep(50);
      }
      execFileSync("xdotool", ["mouseup", "1"]);
      await sleep(300);
      const end = position(id);
      return { dx: end.x - start.x, dy: end.y - start.y };
    };
    // The child sits at the region's padding corner: (100, 100) to (300, 200) in the page.
    assert.deepEqual(await drag(200, 170), { dx: 0, dy: 0 });
    const moved = await drag(700, 600);
    assert.ok(moved.dx >= 80 && moved.dy >= 40, JSON.stringify(moved));
  });
});
