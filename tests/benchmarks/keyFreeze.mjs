// Key freeze benchmark: in the real window, a 50 MB note (paragraphs of about 1 KiB) typed into
// one character every two seconds for longer than two of WebKit's 30 s memory checks of the web
// process. For each key it prints how long the driver took to have the page handle it,
// how long the page took from keypress to beforeinput, and the PSS of the whole process tree.
// Goal: no key over 10 s (a key that waits for a layout of the whole note takes a minute or more).
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/keyFreeze.mjs [seconds] [MB]
import { oneNoteWorkspace } from "../e2e/seed.mjs";
import { sleep, startSession } from "../e2e/webdriver.mjs";
import { scratchFolder } from "./lib/scratch.mjs";
import { median } from "./lib/stats.mjs";
import { pssKiB } from "./lib/windows.mjs";
import { savedForm, seededHome } from "./lib/workspaces.mjs";

const typingSeconds = Number(process.argv[2] ?? 75);
const megabytes = Number(process.argv[3] ?? 50);
const sentence = "Rule 62019CJ0311 applies to “all” cases – § 12. ";
const paragraph = `<p>${sentence.repeat(20)}</p>`;
const body = paragraph.repeat(Math.ceil((megabytes * 1024 * 1024) / paragraph.length));

const home = seededHome(
  scratchFolder("key-freeze"),
  savedForm(oneNoteWorkspace({ title: "long", bodyHtml: body + "<p>end</p>" })),
);
const app = await startSession({ home });
try {
  await app.navigate();
  await app.waitFor(
    "return document.querySelector('.editor-area p:last-child')?.textContent === 'end'",
    400000,
  );
  await app.setScriptTimeout(400000);
  await app.run(`
    window.__events = {};
    const editor = document.querySelector('.editor-area');
    for (const type of ['keypress', 'beforeinput', 'keyup'])
      editor.addEventListener(type, () => (__events[type] = performance.now()), true);
    editor.focus();
    getSelection().selectAllChildren(editor.lastElementChild);
    getSelection().collapseToEnd();
    return null;`);
  const keys = [];
  for (const end = Date.now() + typingSeconds * 1000; Date.now() < end; ) {
    const sent = performance.now();
    await app.type(".editor-area", "x");
    // The driver answers once the page has handled the key.
    const ms = performance.now() - sent;
    const events = await app.run(`
      while (!__events.keyup) await new Promise((done) => setTimeout(done, 5));
      const seen = __events;
      __events = {};
      return seen;`);
    const key = {
      ms,
      toInput: events.beforeinput - events.keypress,
      pss: pssKiB(app.driverPid) / 1024,
    };
    keys.push(key);
    console.log(
      `key ${keys.length}: ${key.ms.toFixed(0)} ms, keypress to beforeinput ${key.toInput.toFixed(0)} ms, PSS ${key.pss.toFixed(0)} MiB`,
    );
    await sleep(Math.max(0, 2000 - key.ms));
  }
  const times = keys.map((key) => key.ms);
  console.log(
    `${megabytes} MB note, ${keys.length} keys: median ${median(times).toFixed(0)} ms, worst ${Math.max(...times).toFixed(0)} ms, keys over 10 s: ${times.filter((ms) => ms > 10000).length}`,
  );
} finally {
  await app.close();
}
