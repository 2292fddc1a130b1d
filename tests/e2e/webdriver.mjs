// A small WebDriver client for driving the real application through WebKitWebDriver.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

export const buildDir = resolve(import.meta.dirname, "../../build");
export const harnessPath = join(buildDir, "tests/e2e/tessivar-harness");
export const appPath = join(buildDir, "tessivar");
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

async function waitFor(check, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch {
      // not ready yet
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** Starts WebKitWebDriver and a session on the test build of the application. */
export async function startSession({ env = {}, args = [] } = {}) {
  const port = await freePort();
  const home = temporaryHome();
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, HOME: home.home, GSETTINGS_BACKEND: "memory", ...env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let driverErrors = "";
  driver.stderr.on("data", (chunk) => (driverErrors += chunk));
  const base = `http://127.0.0.1:${port}`;
  const request = async (method, path, body) => {
    const response = await fetch(base + path, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  await waitFor(async () => (await request("GET", "/status")).ready, 10000, "WebKitWebDriver");
  const created = await request("POST", "/session", {
    capabilities: {
      alwaysMatch: {
        "webkitgtk:browserOptions": { binary: harnessPath, args: ["--automation", ...args] },
      },
    },
  });
  const session = `/session/${created.sessionId}`;
  const api = {
    home: home.home,
    request,
    navigate: (url = startPage) => request("POST", `${session}/url`, { url }),
    url: () => request("GET", `${session}/url`),
    title: () => request("GET", `${session}/title`),
    windowRect: () => request("GET", `${session}/window/rect`),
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
    waitFor: (body, timeoutMs = 10000) => waitFor(() => api.run(body), timeoutMs, body),
    /** The text of the page's open alert, confirm or prompt, once one is open. */
    promptText: (timeoutMs = 10000) =>
      waitFor(() => request("GET", `${session}/alert/text`), timeoutMs, "a prompt"),
    answerPrompt: async (text) => {
      await request("POST", `${session}/alert/text`, { text });
      await request("POST", `${session}/alert/accept`, {});
    },
    dismissPrompt: () => request("POST", `${session}/alert/dismiss`, {}),
    async close() {
      try {
        await request("DELETE", session);
      } catch {
        // the application may already be gone
      }
      driver.kill();
      home.remove();
    },
    driverErrors: () => driverErrors,
  };
  return api;
}

/** A session whose window has loaded the start page. */
export async function startOnStartPage(options) {
  const app = await startSession(options);
  await app.navigate();
  await app.waitFor("return document.readyState === 'complete'");
  return app;
}
