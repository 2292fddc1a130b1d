// Shared set-up of the browser tests: a static server for the built interface, Chromium, and a
// fake shell injected before the page's own scripts run.
import { createReadStream } from "node:fs";
import { stat } from "node:fs/promises";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before } from "node:test";
import { fakeShellScript } from "../fakeShell.mjs";
import { chromiumFlags } from "./chromiumFlags.mjs";

// playwright-core is installed with the interface's packages.
const require = createRequire(new URL("../../ui/package.json", import.meta.url));
const { chromium } = require("playwright-core");

export const distDir = path.resolve(
  process.env.UI_DIST ?? new URL("../../ui/dist", import.meta.url).pathname,
);

const contentTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".png": "image/png",
};

async function fileFor(urlPath) {
  const relative = decodeURIComponent(urlPath.split("?")[0]).replace(/^\/+/, "");
  const candidate = path.resolve(distDir, relative);
  const inside = candidate.startsWith(distDir + path.sep);
  const found = inside && (await stat(candidate).catch(() => null))?.isFile();
  return found ? candidate : path.join(distDir, "index.html");
}

/** Serves the built interface on 127.0.0.1; a path that names no file gets the start page. */
async function startServer() {
  const server = createServer(async (request, response) => {
    const file = await fileFor(request.url ?? "/");
    response.writeHead(200, {
      "Content-Type": contentTypes[path.extname(file)] ?? "application/octet-stream",
    });
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return { origin, close: () => new Promise((resolve) => server.close(resolve)) };
}

function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.TESSIVAR_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: chromiumFlags,
  });
}

/**
 * Opens the interface in a fresh context. `shell`: "inside" (both objects), "bridge-only" (a bridge
 * but no public object: a plain web page) or "none". Requests leaving the local server fail at once,
 * as they do offline.
 */
async function openInterface(browser, origin, options = {}) {
  const {
    width = 1400,
    height = 900,
    shell = "inside",
    stored = {},
    holdLoad = false,
    waitForLayout = true,
  } = options;
  const context = await browser.newContext({ viewport: { width, height } });
  await context.route(
    (url) => !url.href.startsWith(origin),
    (route) => route.abort(),
  );
  const page = await context.newPage();
  page.setDefaultTimeout(5000);
  // A context's first page starts a renderer process, which on a loaded machine takes seconds.
  page.setDefaultNavigationTimeout(30000);
  if (shell !== "none") {
    await page.addInitScript({
      content: fakeShellScript({ stored, withPublicObject: shell === "inside", holdLoad }),
    });
  }
  await page.goto(`${origin}/`);
  if (waitForLayout) await page.waitForSelector(".tessivar-root");
  return page;
}

/** Adds markup to the end of the given element, as later features will place it. */
export function inject(page, selector, html) {
  return page.$eval(
    selector,
    (element, markup) => element.insertAdjacentHTML("beforeend", markup),
    html,
  );
}

export function computed(page, selector, property, pseudo = null) {
  return page.$eval(
    selector,
    (element, [name, pseudoElement]) =>
      getComputedStyle(element, pseudoElement).getPropertyValue(name),
    [property, pseudo],
  );
}

/**
 * Starts the server and Chromium before the tests of the enclosing suite and stops both after them;
 * `open(options)` opens the interface as `openInterface` does.
 */
export function useBrowser() {
  const session = {};
  before(async () => {
    session.server = await startServer();
    session.browser = await launchBrowser();
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
  });
  session.open = (options) => openInterface(session.browser, session.server.origin, options);
  return session;
}
