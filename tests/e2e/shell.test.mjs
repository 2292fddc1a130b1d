import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import {
  applicationWindow,
  appPath,
  recordingWebHandler,
  sleep,
  startOnStartPage,
  startPage,
  startSession,
  temporaryHome,
} from "./webdriver.mjs";
import { captureScreen, countColour } from "./screen.mjs";

describe("the shipped executable", () => {
  test("opens one window titled with the product name, classed with the identifier", async () => {
    const home = temporaryHome();
    const app = spawn(appPath, [], {
      env: { ...process.env, HOME: home.home, GSETTINGS_BACKEND: "memory" },
      stdio: "ignore",
    });
    try {
      const id = execFileSync("xdotool", ["search", "--sync", "--name", "^TessiVar Orvel$"], {
        timeout: 15000,
      })
        .toString()
        .trim()
        .split("\n")[0];
      const geometry = execFileSync("xdotool", ["getwindowgeometry", "--shell", id]).toString();
      assert.match(geometry, /WIDTH=1400\n/);
      assert.equal(
        execFileSync("xdotool", ["getwindowname", id]).toString().trim(),
        "TessiVar Orvel",
      );
      // Both parts of its class name the application, as its desktop entry does.
      for (const part of ["--class", "--classname"])
        assert.ok(
          execFileSync("xdotool", ["search", part, "^com\\.zenuko\\.tessivar$"])
            .toString()
            .split("\n")
            .includes(id),
          `${part} is the application identifier`,
        );
    } finally {
      const exited = new Promise((done) => app.once("exit", done));
      app.kill();
      await exited;
      home.remove();
    }
  });
});

describe("the window's page", () => {
  let app;
  before(async () => {
    app = await startOnStartPage();
  });
  after(() => app.close());

  test("shows the start page at 1400 by 900 with the product title", async () => {
    assert.equal(await app.title(), "TessiVar Orvel");
    assert.deepEqual(await app.run("return [innerWidth, innerHeight]"), [1400, 900]);
    assert.equal(await app.run("return document.querySelectorAll('#root').length"), 1);
  });

  test("carries the public global object and the plugin namespaces, read-only", async () => {
    const shape = await app.run(`
      const shell = window.__SHELL__;
      const names = ["dialog", "fs", "http", "opener"];
      return {
        global: typeof shell,
        namespaces: names.filter((n) => typeof shell[n] === "object"),
        readOnly: names.every((n) => !Object.getOwnPropertyDescriptor(shell, n).writable),
      };`);
    assert.deepEqual(shape, {
      global: "object",
      namespaces: ["dialog", "fs", "http", "opener"],
      readOnly: true,
    });
  });

  test("an application command resolves with its value or rejects with its plain text", async () => {
    const outcome = await app.run(`
      const bridge = window.__SHELL_BRIDGE__;
      const celex = await bridge.invoke("get_saved_celex");
      const refused = await bridge.invoke("read_local_pdf_base64", { path: "  " }).catch((e) => e);
      return { celex, refused };`);
    assert.deepEqual(outcome, { celex: [], refused: "Empty path" });
  });

  test("rejects an unknown command with the plain not-found text", async () => {
    const outcome = await app.run(`
      try { await window.__SHELL_BRIDGE__.invoke("no_such_command", {}); return "resolved"; }
      catch (error) { return [typeof error, error]; }`);
    assert.deepEqual(outcome, ["string", "command no_such_command not found"]);
  });

  test("alert returns before any message box is closed", async () => {
    assert.equal(await app.run("alert('Saved'); return 'returned';"), "returned");
  });
});

describe("the menu bar and the application's icon", () => {
  let app;
  let window;
  before(async () => {
    app = await startOnStartPage();
    window = applicationWindow();
  });
  after(() => app.close());

  const clickAt = (x, y) =>
    execFileSync("xdotool", ["mousemove", "--window", window, String(x), String(y), "click", "1"]);
  const visibleWindows = () =>
    execFileSync("xdotool", ["search", "--onlyvisible", "--name", ""])
      .toString()
      .trim()
      .split("\n");
  const iconOf = (id) => execFileSync("xprop", ["-id", id, "_NET_WM_ICON"]).toString();

  test("the About box shows the application's icon, and both windows carry it", async () => {
    assert.match(iconOf(window), /Icon \(32 x 32\)/);
    clickAt(40, 12);
    await sleep(500);
    clickAt(60, 36);
    const about = execFileSync(
      "xdotool",
      ["search", "--sync", "--name", "^About TessiVar Orvel$"],
      {
        timeout: 10000,
      },
    )
      .toString()
      .trim()
      .split("\n")[0];
    try {
      assert.match(iconOf(about), /Icon \(32 x 32\)/);
      // Above the name, the logo: the icon's white square, not the small "image missing" sign.
      await sleep(500);
      const box = captureScreen(about);
      assert.ok(countColour({ ...box, height: 46 }, [255, 255, 255], 3) > 500);
    } finally {
      execFileSync("xdotool", ["windowclose", about]);
    }
  });

  test("the Help menu, which has no items, opens nothing", async () => {
    await sleep(300);
    const before = visibleWindows();
    clickAt(327, 12);
    await sleep(500);
    assert.deepEqual(visibleWindows(), before);
  });
});

describe("navigation", () => {
  const handler = recordingWebHandler();
  let app;
  before(async () => {
    app = await startOnStartPage({ webHandler: handler });
  });
  after(() => app.close());

  test("never leaves its own pages; an external address opens only after a user's action", async () => {
    for (const url of ["about:blank", "https://eur-lex.europa.eu/unasked", "file:///etc/passwd"]) {
      await app.run(`location.href = ${JSON.stringify(url)}; return null;`);
      await sleep(300);
      assert.equal(await app.url(), startPage, url);
    }
    await app.run(`
      const link = document.createElement("a");
      link.id = "external";
      link.href = "https://eur-lex.europa.eu/clicked";
      link.style.cssText = "position:fixed;inset:0;z-index:9999;display:block";
      document.body.append(link);
      return null;`);
    const id = execFileSync("xdotool", ["search", "--name", "^TessiVar Orvel$"])
      .toString()
      .trim()
      .split("\n")[0];
    execFileSync("xdotool", ["mousemove", "--window", id, "400", "400", "click", "1"]);
    for (let i = 0; i < 100 && handler.opened().length === 0; ++i) await sleep(100);
    assert.deepEqual(handler.opened(), ["https://eur-lex.europa.eu/clicked"]);
    assert.equal(await app.url(), startPage);
    await app.run("document.getElementById('external').remove(); return null;");
  });
});

describe("appearance", () => {
  test("the window is light although the desktop prefers dark", async () => {
    const { home, remove } = temporaryHome();
    const config = join(home, "config");
    mkdirSync(join(config, "gtk-3.0"), { recursive: true });
    writeFileSync(
      join(config, "gtk-3.0", "settings.ini"),
      "[Settings]\ngtk-application-prefer-dark-theme=1\n",
    );
    const app = await startSession({ env: { XDG_CONFIG_HOME: config } });
    try {
      await app.navigate();
      assert.equal(
        await app.run("return matchMedia('(prefers-color-scheme: dark)').matches"),
        false,
      );
    } finally {
      await app.close();
      remove();
    }
  });
});
