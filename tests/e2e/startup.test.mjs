import assert from "node:assert/strict";
import {
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { execFileSync, spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, test } from "node:test";
import { processTree } from "./processes.mjs";
import { captureScreen, countColour } from "./screen.mjs";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import {
  appPath,
  buildDir,
  readStoredState,
  sleep,
  startOnStartPage,
  storeOf,
} from "./webdriver.mjs";

/** The processes below `root` (itself excluded), as { pid, name, parent }. */
function descendants(root) {
  const all = readdirSync("/proc")
    .filter((entry) => /^\d+$/.test(entry))
    .flatMap((entry) => {
      try {
        const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
        const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
        const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
        return [{ pid: Number(entry), name, parent }];
      } catch {
        return [];
      }
    });
  const found = [];
  const below = new Set([root]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const process of all)
      if (below.has(process.parent) && !below.has(process.pid)) {
        below.add(process.pid);
        found.push(process);
        grew = true;
      }
  }
  return found;
}

const webProcesses = (app) =>
  descendants(app.driverPid).filter((process) => process.name.startsWith("WebKitWebProces"));
const environment = (pid) => readFileSync(`/proc/${pid}/environ`, "latin1").split("\0");

async function waitUntil(check, what, timeoutMs = 10000) {
  for (const end = Date.now() + timeoutMs; !check(); await sleep(200))
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}`);
}

// Two colours side by side on a canvas, then two frames so the window has drawn it.
const drawCanvas = `
  const canvas = Object.assign(document.createElement("canvas"), { id: "drawn", width: 200, height: 100 });
  canvas.style.cssText = "position: fixed; left: 0; top: 0; z-index: 1000";
  const pen = canvas.getContext("2d");
  pen.fillStyle = "#ff0000";
  pen.fillRect(0, 0, 100, 100);
  pen.fillStyle = "#0000ff";
  pen.fillRect(100, 0, 100, 100);
  document.body.append(canvas);
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));`;

describe("drawing, with and without a GPU render node", () => {
  const branches = [
    { name: "no render node: drawn on the CPU", devices: [], dmabufSwitch: true },
    { name: "a render node: WebKit's defaults", devices: ["renderD128"], dmabufSwitch: false },
  ];
  for (const branch of branches) {
    test(`${branch.name}, a canvas reaches the window`, async () => {
      const devices = mkdtempSync(join(tmpdir(), "tessivar-dri-"));
      for (const device of branch.devices) writeFileSync(join(devices, device), "");
      const app = await startOnStartPage({
        args: ["--gpu-device-dir", devices],
        env: { WEBKIT_DISABLE_DMABUF_RENDERER: undefined },
      });
      try {
        await app.run(drawCanvas);
        // The two 100 by 100 squares, all but their edges, once the window has shown the frame.
        await waitUntil(() => {
          const screen = captureScreen();
          return (
            countColour(screen, [255, 0, 0]) >= 9000 && countColour(screen, [0, 0, 255]) >= 9000
          );
        }, "the red and the blue square on the screen");
        const [web] = webProcesses(app);
        assert.ok(web, "a web process runs");
        assert.equal(
          environment(web.pid).includes("WEBKIT_DISABLE_DMABUF_RENDERER=1"),
          branch.dmabufSwitch,
        );
      } finally {
        await app.close();
        rmSync(devices, { recursive: true, force: true });
      }
    });
  }
});

describe("the web process", () => {
  test("runs confined: under bubblewrap, in its own mount namespace, without the home folder", async () => {
    const app = await startOnStartPage();
    try {
      const processes = descendants(app.driverPid);
      const webs = processes.filter((process) => process.name.startsWith("WebKitWebProces"));
      assert.ok(webs.length > 0, "a web process runs");
      const byPid = new Map(processes.map((process) => [process.pid, process]));
      const shell = processes.find((process) => process.name.startsWith("tessivar-harnes"));
      for (const web of webs) {
        assert.equal(byPid.get(web.parent)?.name, "bwrap");
        assert.notEqual(
          readlinkSync(`/proc/${web.pid}/ns/mnt`),
          readlinkSync(`/proc/${shell.pid}/ns/mnt`),
        );
      }
      writeFileSync(join(app.home, "private.txt"), "not for the page");
      assert.equal(existsSync(`/proc/${webs[0].pid}/root${app.home}/private.txt`), false);
      assert.ok(await app.run("return document.getElementById('root').childElementCount > 0"));
    } finally {
      await app.close();
    }
  });
});

/** Ends the process and every process below it. */
function endTree(pid) {
  for (const below of processTree(pid).reverse()) {
    try {
      process.kill(below, "SIGKILL");
    } catch {
      // gone
    }
  }
}

describe("the first frame of the workspace", () => {
  // Where the note's first lines are (no window manager under Xvfb: the window is at the top left).
  const noteArea = ["240", "200", "600", "200"];

  test("takes a click and the keys typed at once; the picture an earlier build kept is removed", async () => {
    const home = seededHome(
      oneNoteWorkspace({
        title: "At once",
        bodyHtml:
          "<p>The referring court asks whether the directive precludes the rules.</p>".repeat(6),
      }),
      { "tessivar_first_screen.bin": '{"stateFile":{}}\n\x89PNG' },
    );
    const probe = spawn(join(buildDir, "tests/benchmarks/x_probe"), [
      "text",
      ...noteArea,
      "1500",
      "60000",
    ]);
    let shown = "";
    probe.stdout.on("data", (chunk) => (shown += chunk));
    const probed = new Promise((done) => probe.on("exit", done));
    await sleep(100);
    const app = spawn(appPath, [], {
      env: { ...process.env, HOME: home.home, GSETTINGS_BACKEND: "memory" },
      stdio: "ignore",
    });
    try {
      await probed;
      assert.notEqual(shown.trim(), "timeout", "the workspace was drawn");
      // The pointer over the note gives the keys to the window: no window manager moves focus.
      execFileSync("xdotool", ["mousemove", "700", "230", "click", "1"]);
      execFileSync("xdotool", ["type", "--delay", "15", "Typed at once"]);
      const typed = () => readStoredState(home.home).notes[0].bodyHtml.includes("Typed at once");
      for (const end = Date.now() + 10000; !typed(); await sleep(100))
        assert.ok(Date.now() < end, "the click and the keys reached the note");
      assert.equal(existsSync(join(storeOf(home.home), "tessivar_first_screen.bin")), false);
    } finally {
      endTree(app.pid);
      home.remove();
    }
  });
});
