// The research panel in the real window, against the stand-in of the case-law service: Enter in
// the search field to the EUR-Lex view drawn with its citation graph, for a record with 45
// citations and 300 KB of judgment text, uncached and cached, against an HTTPS GET and parse of
// the same record by Node on a kept connection; and "Full judgment text" opened on 5 MB of text in paragraphs and
// on 5 MB in one line, the time until it shows and the page thread's longest stall.
import { Agent } from "node:https";
import { caseAnswers, heavyCelex, largeText, largeTextCelex } from "../../e2e/caseRecords.mjs";
import { startCaseService } from "../../e2e/caseService.mjs";
import { startOnStartPage } from "../../e2e/webdriver.mjs";
import { stallProbe } from "../lib/pageStall.mjs";
import { median } from "../lib/stats.mjs";
import { figure, printRow, startTable, versus } from "../lib/table.mjs";

const base = "https://caselaw.tessivar.app";
const oneLineCelex = "62021CJ0501";
const oneLineText = largeText.replaceAll("\n", " ");

// Resolves with the ms from the next Enter to the frame after the view (its heading) and its
// graph's canvas are drawn.
const lookupProbe = (celex) => `
  window.__lookupTime = new Promise((done) => {
    let pressed;
    const onKey = (event) => {
      if (event.key !== "Enter") return;
      pressed = performance.now();
      window.removeEventListener("keydown", onKey, true);
    };
    window.addEventListener("keydown", onKey, true);
    const drawn = () =>
      document.querySelector(".tessivar-right-panel h2")?.textContent === ${JSON.stringify(celex)} &&
      document.querySelector(".tessivar-right-panel canvas") !== null;
    const check = () =>
      pressed !== undefined && drawn()
        ? requestAnimationFrame(() => done(performance.now() - pressed))
        : requestAnimationFrame(check);
    requestAnimationFrame(check);
  });`;

async function timedLookup(app, celex) {
  await app.run(lookupProbe(celex));
  await app.run("document.querySelector('.tessivar-right-panel input').select()");
  await app.type(".tessivar-right-panel input", celex + "\uE007");
  return app.run("return await window.__lookupTime");
}

// Shows a text by `show` (a function body) and resolves with the time until the first frame
// after `shown` (an expression) holds, and the longest stall from the start until then.
const timedShowing = (show, shown) => `
  ${stallProbe}
  window.__stall.start();
  const started = performance.now();
  ${show}
  await new Promise(function wait(done) {
    requestAnimationFrame(() => (${shown} ? requestAnimationFrame(done) : wait(done)));
  });
  const showing = performance.now() - started;
  return { showing, stall: await window.__stall.stop() };`;

const fullTextButton = `[...document.querySelectorAll(".tessivar-right-panel button")]
  .find((b) => b.textContent === "Full judgment text")`;

/** "Full judgment text" opened in the panel. */
async function timedFullText(app) {
  // Closed first, if a run before left it open.
  await app.run(`const button = ${fullTextButton};
    if (button.nextElementSibling) button.click();
    return null;`);
  const panel = await app.run(
    timedShowing(
      `${fullTextButton}.click();`,
      `document.querySelector(".tessivar-right-panel p.mt-2.whitespace-pre-wrap")?.textContent.length > 0`,
    ),
  );
  return panel;
}

async function nodeFloor(service, runs, agent) {
  const times = [];
  for (let run = 0; run < runs; run += 1) {
    const started = performance.now();
    const response = await service.get(`${base}/judgment/${heavyCelex}`, { agent });
    JSON.parse(await response.text());
    times.push(performance.now() - started);
  }
  return median(times);
}

export async function researchBenchmark(runs) {
  const service = await startCaseService({
    ...caseAnswers(),
    [`/judgment/${oneLineCelex}`]: [{ json: { celex: oneLineCelex, judgment_text: oneLineText } }],
  });
  const app = await startOnStartPage({ args: service.harnessArgs });
  try {
    const uncached = [];
    const cached = [];
    for (let run = 0; run < runs; run += 1) {
      await app.navigate(); // a new page: empty caches
      await app.waitFor("return document.querySelector('.tessivar-right-panel input') !== null");
      uncached.push(await timedLookup(app, heavyCelex));
      await timedLookup(app, largeTextCelex);
      cached.push(await timedLookup(app, heavyCelex));
    }
    const fullTexts = {};
    for (const [name, celex] of [
      ["5 MB in paragraphs", largeTextCelex],
      ["5 MB in one line", oneLineCelex],
    ]) {
      await timedLookup(app, celex);
      fullTexts[name] = [];
      for (let run = 0; run < runs; run += 1) fullTexts[name].push(await timedFullText(app));
    }
    const warm = new Agent({ keepAlive: true });
    await nodeFloor(service, 1, warm);
    const floor = await nodeFloor(service, runs, warm);
    warm.destroy();

    startTable(`Research panel: ${runs} runs, medians`, ["what", "ours / floor", "floor"]);
    const getFloor = "Node's HTTPS GET and parse of the record";
    printRow([
      "Enter to the view with its graph, uncached",
      versus(median(uncached), floor),
      getFloor,
    ]);
    printRow(["Enter to the view with its graph, cached", versus(median(cached), floor), getFloor]);
    startTable(`"Full judgment text" opened: ${runs} runs, medians`, [
      "text",
      "shown after",
      "longest page stall (goal < 100 ms)",
    ]);
    for (const [name, times] of Object.entries(fullTexts))
      printRow([
        name,
        figure(median(times.map((run) => run.showing))),
        figure(median(times.map((run) => run.stall))),
      ]);
  } finally {
    await app.close();
    await service.stop();
  }
}
