// A small WebDriver client for driving the real application through WebKitWebDriver.
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { isRunning, processesOfHome, processTree } from "./processes.mjs";

/** The build under test: this checkout's, or another one's given by TESSIVAR_BUILD. */
export const buildDir = resolve(
  process.env.TESSIVAR_BUILD ?? join(import.meta.dirname, "../../build"),
);
export const harnessPath = join(buildDir, "tests/e2e/tessivar-harness");
export const appPath = join(buildDir, "tessivar");
export const clipboardOwnerPath = join(buildDir, "tests/e2e/clipboard-owner");
export const startPage = "app://localhost/index.html";

export function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

export function temporaryHome() {
  const home = mkdtempSync(join(tmpdir(), "tessivar-home-"));
  return {
    home,
    remove: () => rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }),
  };
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/** Runs a call in the page; answers ["resolved", value] or ["rejected", text]. */
export const outcome = (app, call) =>
  app.run(`
    try { return ["resolved", await (${call})]; }
    catch (error) { return ["rejected", error]; }`);

/** Polls `check` until it gives a true value; fails after `timeoutMs`, naming `what` (a text, or a
 * function that tells the state at the end). */
export async function waitUntil(check, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch {
      // not ready yet
    }
    if (Date.now() > end) {
      throw new Error(`timed out waiting for ${typeof what === "function" ? what() : what}`);
    }
    await sleep(100);
  }
}

/** Runs an xdotool input command with the application's window focused. */
function xdotoolInWindow(command, argument) {
  const window = applicationWindow();
  execFileSync("xdotool", ["windowfocus", "--sync", window]);
  execFileSync("xdotool", [command, argument]);
}

/**
 * Starts WebKitWebDriver and a session on the test build of the application (or on `binary`, a
 * program that runs it), in a new temporary
 * HOME or in `home` (which the session then leaves in place), with the system's handler for web
 * addresses given by `webHandler` (see webHandlerEnv), which the session removes when it closes. A session that does not come up in
 * time (the driver waits for ever on an application that never connects) is given up and tried
 * again with a fresh driver.
 */
export async function startSession(options = {}) {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await openSession(options);
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

async function openSession({
  env = {},
  args = [],
  home: keptHome,
  webHandler,
  binary = harnessPath,
}) {
  const port = await freePort();
  const home = keptHome ? { home: keptHome, remove: () => undefined } : temporaryHome();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: {
      ...process.env,
      HOME: home.home,
      GSETTINGS_BACKEND: "memory",
      ...webHandler?.env,
      ...env,
    },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let driverErrors = "";
  driver.stderr.on("data", (chunk) => (driverErrors += chunk));
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, path, body, timeoutMs = 120000) => {
    const response = await fetch(base + path, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeoutMs),
    });
    const json = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  let created;
  try {
    await waitUntil(async () => (await request("GET", "/status")).ready, 10000, "WebKitWebDriver");
    created = await request(
      "POST",
      "/session",
      {
        capabilities: {
          alwaysMatch: {
            "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] },
          },
        },
      },
      30000,
    );
  } catch (error) {
    driver.kill();
    home.remove();
    throw error;
  }
  const session = `/session/${created.sessionId}`;
  // Where the page's top left corner is on the screen: the pointer is moved to a point of the
  // window and the page tells where it saw it.
  let origin;
  const viewOrigin = async () => {
    if (origin) return origin;
    const window = applicationWindow();
    execFileSync("xdotool", ["windowfocus", "--sync", window]);
    await api.run(`window.__pointerSeen = null;
      addEventListener("mousemove", (event) => (window.__pointerSeen = [event.clientX, event.clientY]));
      return null;`);
    for (const [x, y] of [
      [300, 301],
      [300, 300],
    ])
      execFileSync("xdotool", ["mousemove", "--window", window, String(x), String(y)]);
    await api.waitFor("return window.__pointerSeen");
    await sleep(100); // the second move's event too
    const [clientX, clientY] = await api.run("return window.__pointerSeen");
    const geometry = execFileSync("xdotool", ["getmouselocation", "--shell"]).toString();
    const at = (name) => Number(new RegExp(`^${name}=(\\d+)`, "m").exec(geometry)[1]);
    origin = [at("X") - clientX, at("Y") - clientY];
    return origin;
  };
  const api = {
    home: home.home,
    request,
    navigate: (url = startPage) => request("POST", `${session}/url`, { url }),
    url: () => request("GET", `${session}/url`),
    title: () => request("GET", `${session}/title`),
    windowRect: () => request("GET", `${session}/window/rect`),
    /** The web view as a PNG, Base64. */
    screenshot: () => request("GET", `${session}/screenshot`),
    setWindowRect: (rect) => request("POST", `${session}/window/rect`, rect),
    /** The driver's process; the application runs as its child. */
    driverPid: driver.pid,
    /** Runs a function body in the page; an async body's result is awaited. */
    run: (body, ...args) =>
      request("POST", `${session}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
                 Promise.resolve((async function () { ${body} }).apply(null, Array.from(arguments).slice(0, -1)))
                   .then((value) => done({ value }), (error) => done({ error: String(error && error.message || error) }));`,
        args,
      }).then((result) => {
        if (result && "error" in result) throw new Error(result.error);
        return result && result.value;
      }),
    /** How long `run` may take before the driver gives it up (30 s unless set). */
    setScriptTimeout: (ms) => request("POST", `${session}/timeouts`, { script: ms }),
    waitFor: (body, timeoutMs = 10000) => waitUntil(() => api.run(body), timeoutMs, body),
    /** The text of the page's open alert, confirm or prompt, once one is open. */
    promptText: (timeoutMs = 10000) =>
      waitUntil(() => request("GET", `${session}/alert/text`), timeoutMs, "a prompt"),
    answerPrompt: async (text) => {
      await request("POST", `${session}/alert/text`, { text });
      await request("POST", `${session}/alert/accept`, {});
    },
    dismissPrompt: () => request("POST", `${session}/alert/dismiss`, {}),
    /** The WebDriver id of the first element the selector finds. */
    find: async (selector) =>
      Object.values(
        await request("POST", `${session}/element`, {
          using: selector.startsWith("/") ? "xpath" : "css selector",
          value: selector,
        }),
      )[0],
    /** A real pointer click on the element a CSS selector or an XPath (starting "/") finds. */
    click: async (css) => api.clickFound(await api.find(css)),
    /** A real pointer click on an element `find` gave. */
    clickFound: (element) => request("POST", `${session}/element/${element}/click`, {}),
    /** Types into the element; keys such as Enter are the WebDriver code points ("\uE007"). */
    type: async (css, text) =>
      request("POST", `${session}/element/${await api.find(css)}/value`, { text }),
    /** Moves the pointer onto the element a CSS selector or an XPath finds. */
    hover: async (selector) => {
      const element = await api.find(selector);
      const origin = { "element-6066-11e4-a52e-4f735466cecf": element };
      await api.actions([
        { type: "pointer", id: "mouse", actions: [{ type: "pointerMove", origin, x: 0, y: 0 }] },
      ]);
    },
    /** Runs a W3C action sequence, then releases what it held. */
    actions: async (actions) => {
      await request("POST", `${session}/actions`, { actions });
      await request("DELETE", `${session}/actions`);
    },
    /** Presses and releases one key through WebDriver (a code point such as Escape, "\uE00C"). */
    pressKey: (key) =>
      api.actions([
        {
          type: "key",
          id: "keyboard",
          actions: [
            { type: "keyDown", value: key },
            { type: "keyUp", value: key },
          ],
        },
      ]),
    /** Presses a key combination (xdotool syntax) in the window, as the keyboard would. */
    pressKeys: (combination) => xdotoolInWindow("key", combination),
    /** Types the text in the window key by key, as the keyboard would. */
    typeKeys: (text) => xdotoolInWindow("type", text),
    /** Clicks the secondary button at a point of the window (menu bar included), as the mouse would. */
    rightClickAt: (x, y) =>
      execFileSync("xdotool", [
        "mousemove",
        "--window",
        applicationWindow(),
        String(x),
        String(y),
        "click",
        "3",
      ]),
    /** Where the page's top left corner is on the screen, in X pixels. */
    screenOrigin: () => viewOrigin(),
    /**
     * Presses the primary button over the element a selector finds, at the fractions `at` of its
     * width and height (its middle unless given), and releases it `holdMs` later, through the X
     * server as the mouse would.
     */
    async pressAndRelease(selector, { holdMs = 100, at = [0.5, 0.5] } = {}) {
      const [x, y] = await api.run(
        `const box = document.querySelector(arguments[0]).getBoundingClientRect();
         return [Math.round(box.left + box.width * arguments[1][0]),
           Math.round(box.top + box.height * arguments[1][1])];`,
        selector,
        at,
      );
      const [left, top] = await viewOrigin();
      execFileSync("xdotool", ["mousemove", String(left + x), String(top + y)]);
      execFileSync("xdotool", ["mousedown", "1"]);
      await sleep(holdMs);
      execFileSync("xdotool", ["mouseup", "1"]);
    },
    async close() {
      // Once the application has quit, its web processes are no longer in the driver's tree.
      const started = [
        ...new Set([...processTree(driver.pid), ...processesOfHome(home.home)]),
      ].filter((pid) => pid !== driver.pid);
      try {
        await request("DELETE", session);
      } catch {
        // the application may already be gone
      }
      driver.kill();
      // A program the application handed an address to may hold the driver's pipe open.
      driver.stderr.destroy();
      // The application and its web processes may still write into HOME while they end.
      await waitUntil(
        () => !started.some(isRunning),
        10000,
        "the application's processes to end",
      ).catch(() => undefined);
      home.remove();
      webHandler?.remove();
    },
    driverErrors: () => driverErrors,
  };
  return api;
}

/** The X window id of the application's window. */
export const applicationWindow = () =>
  execFileSync("xdotool", ["search", "--name", "^TessiVar Orvel$"])
    .toString()
    .trim()
    .split("\n")[0];

/** A session whose window has loaded the start page. */
export async function startOnStartPage(options) {
  const app = await startSession(options);
  await app.navigate();
  await app.waitFor("return document.readyState === 'complete'");
  return app;
}

/**
 * Holds the desktop clipboard (or, with `primary`, the primary selection) with a text and/or a PNG
 * file until `release()`, for pastes through the window's own paste command. `textTarget` offers
 * the text under that X target alone.
 */
export async function ownClipboard({ text, textTarget, png, primary = false }) {
  const args = [
    ...(primary ? ["--primary"] : []),
    ...(text === undefined ? [] : ["--text", text]),
    ...(textTarget ? ["--text-target", textTarget] : []),
    ...(png ? ["--png", png] : []),
  ];
  const owner = spawn(clipboardOwnerPath, args, { stdio: ["ignore", "pipe", "inherit"] });
  await new Promise((done, fail) => {
    owner.once("error", fail);
    owner.once("exit", (code) => fail(new Error(`clipboard-owner exited with ${code}`)));
    owner.stdout.once("data", done);
  });
  owner.removeAllListeners("exit");
  return {
    release: async () => {
      if (owner.exitCode !== null || owner.signalCode !== null) return;
      const exited = new Promise((done) => owner.once("exit", done));
      owner.kill();
      await exited;
    },
  };
}

export const storeOf = (home) => join(home, "Library/Application Support/tessivar");
export const stateFileOf = (home) => join(storeOf(home), "tessivar_state.json");
export const readStoredState = (home) => JSON.parse(readFileSync(stateFileOf(home), "utf8"));

/** Waits until the stored workspace passes the check. */
export async function waitForStored(home, check) {
  await waitUntil(() => check(readStoredState(home)), 5000, "the state file to show the change");
}

/** Selects the first occurrence of `text` inside the editor, the editor focused. */
export const selectInEditor = (app, text) =>
  app.run(
    `const editor = document.querySelector('.editor-area');
     editor.focus();
     const walker = document.createTreeWalker(editor, NodeFilter.SHOW_TEXT);
     for (let node; (node = walker.nextNode()); ) {
       const at = node.data.indexOf(arguments[0]);
       if (at < 0) continue;
       const range = document.createRange();
       range.setStart(node, at);
       range.setEnd(node, at + arguments[0].length);
       getSelection().removeAllRanges();
       getSelection().addRange(range);
       return true;
     }
     return false;`,
    text,
  );

/** True once the live workspace is drawn. */
export const liveWorkspaceShown = "return document.querySelector('#root .tessivar-root') !== null";

/** A session in `home` whose window shows the loaded workspace. */
export async function openApp(home, options = {}) {
  const app = await startSession({ ...options, home });
  await app.navigate();
  await app.waitFor(liveWorkspaceShown);
  return app;
}

/**
 * An environment in which `program`, when given, is the system's default handler for web
 * addresses (called with the address as its one argument), so what the application hands to the
 * system is observed the same way on every machine. Pass `env` to a
 * session; `remove` when done.
 */
export function webHandlerEnv(program) {
  const root = mkdtempSync(join(tmpdir(), "tessivar-handler-"));
  mkdirSync(join(root, "data/applications"), { recursive: true });
  mkdirSync(join(root, "config"), { recursive: true });
  if (program) {
    writeFileSync(
      join(root, "data/applications/web-handler.desktop"),
      `[Desktop Entry]\nType=Application\nName=Web handler\nExec=${program} %u\n` +
        "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n",
    );
    writeFileSync(
      join(root, "config/mimeapps.list"),
      "[Default Applications]\nx-scheme-handler/http=web-handler.desktop\n" +
        "x-scheme-handler/https=web-handler.desktop\n",
    );
  }
  return {
    env: {
      XDG_DATA_HOME: join(root, "data"),
      XDG_CONFIG_HOME: join(root, "config"),
    },
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}

/** A web handler that appends each address it is given to `opened` in its own folder. */
export function recordingWebHandler() {
  const root = mkdtempSync(join(tmpdir(), "tessivar-recorder-"));
  const opened = join(root, "opened");
  const program = join(root, "record");
  writeFileSync(program, `#!/bin/sh\necho "$1" >> ${opened}\n`, { mode: 0o755 });
  const handler = webHandlerEnv(program);
  return {
    env: handler.env,
    opened: () =>
      existsSync(opened) ? readFileSync(opened, "utf8").split("\n").filter(Boolean) : [],
    remove: () => {
      handler.remove();
      rmSync(root, { recursive: true, force: true });
    },
  };
}
