// Case-law lookup benchmark: time from Enter in the research panel's search field to the EUR-Lex
// view drawn with its citation graph, for a record with 45 citations and 300 KB of judgment text,
// first from the stand-in service and then from the cache; beside a plain HTTPS GET of the same
// record by Node in the same run (the floor). Then "Full judgment text" opened on 5 MB of text:
// the time until it shows and the page thread's longest stall, beside the same text put in a
// plain <pre> of the panel's width in the same window. Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/research.mjs [runs]
import { Agent } from "node:https";
import {
  caseAnswers,
  heavyCelex,
  largeText,
  largeTextCelex,
  mainCelex,
} from "../e2e/caseRecords.mjs";
import { startCaseService } from "../e2e/caseService.mjs";
import { startOnStartPage } from "../e2e/webdriver.mjs";
import { stallProbe } from "./pageStall.mjs";

const runs = Number(process.argv[2] ?? 5);
const frameMs = 1000 / 60;
const base = "https://caselaw.tessivar.app";

// Resolves with the times from the next Enter to the view's heading in the page (committed), to
// the frame after the view and its graph are drawn (drawn), and to the stages in between: each
// shell call's answer head and text, the large decodes and parses, and the graph's canvas.
const probe = (celex) => `
  if (!window.__stageHooks) {
    window.__stageHooks = true;
    const mark = (name, value) => window.__stageMark?.(name, value);
    const timed = (owner, key, label, big) => {
      const original = owner[key];
      owner[key] = function (...args) {
        if (!big(args[0])) return original.apply(this, args);
        const started = performance.now();
        const result = original.apply(this, args);
        mark(label + " start", started);
        mark(label + " end");
        return result;
      };
    };
    const large = (value) => (value?.length ?? value?.byteLength ?? 0) > 100000;
    timed(JSON, "parse", "JSON.parse", large);
    timed(window, "atob", "atob", large);
    timed(TextDecoder.prototype, "decode", "decode", large);
    const text = Response.prototype.text;
    Response.prototype.text = function () {
      const call = this.url.split("/__shell/call?")[1];
      if (call === undefined) return text.call(this);
      mark("head " + call);
      return text.call(this).then((answer) => {
        mark("answer " + call + " (" + Math.round(answer.length / 1024) + " KiB)");
        return answer;
      });
    };
  }
  window.__lookupTime = new Promise((done) => {
    let pressed, committed;
    const stages = [];
    window.__stageMark = (name, at = performance.now()) => {
      if (pressed !== undefined) stages.push([name, at - pressed]);
    };
    const heading = () => document.querySelector(".tessivar-right-panel h2")?.textContent;
    const canvas = () => document.querySelector(".tessivar-right-panel canvas");
    let canvasSeen = false;
    let changed = false;
    const watcher = new MutationObserver(() => {
      if (pressed === undefined) return;
      if (!changed) {
        changed = true;
        window.__stageMark("first change in the page");
      }
      if (committed === undefined && heading() === ${JSON.stringify(celex)}) {
        committed = performance.now() - pressed;
        stages.push(["view committed", committed]);
      }
      if (!canvasSeen && canvas()) {
        canvasSeen = true;
        window.__stageMark("graph canvas in the page");
      }
    });
    watcher.observe(document.body, { subtree: true, childList: true, characterData: true });
    const onKey = (event) => {
      if (event.key !== "Enter") return;
      pressed = performance.now();
      window.removeEventListener("keydown", onKey, true);
    };
    window.addEventListener("keydown", onKey, true);
    const check = () => {
      if (committed !== undefined && canvas())
        requestAnimationFrame(() => {
          watcher.disconnect();
          window.__stageMark = undefined;
          done({ committed, drawn: performance.now() - pressed, stages });
        });
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });`;

async function timedLookup(app, celex) {
  await app.run(probe(celex));
  await app.run("document.querySelector('.tessivar-right-panel input').select()");
  await app.type(".tessivar-right-panel input", celex + "\uE007");
  return app.run("return await window.__lookupTime");
}

// Shows a text, by `show` (a function body), and resolves with the time until the first frame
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

async function timedFullText(app) {
  await app.run(`
    const button = [...document.querySelectorAll(".tessivar-right-panel button")]
      .find((b) => b.textContent === "Full judgment text");
    if (button.nextElementSibling) button.click();
    return null;`);
  const panel = await app.run(
    timedShowing(
      `[...document.querySelectorAll(".tessivar-right-panel button")]
         .find((b) => b.textContent === "Full judgment text").click();`,
      `document.querySelector(".tessivar-right-panel p.mt-2.whitespace-pre-wrap")?.textContent.length > 0`,
    ),
  );
  const plain = await app.run(
    timedShowing(
      `const pre = document.createElement("pre");
       pre.id = "plain-text";
       pre.style.cssText = "position:fixed;top:0;right:0;width:380px;height:100vh;overflow:auto;margin:0;background:white;z-index:1000";
       pre.textContent = window.__largeText;
       document.body.append(pre);`,
      `document.getElementById("plain-text") !== null`,
    ),
  );
  await app.run(`document.getElementById("plain-text").remove(); return null;`);
  return { panel, plain };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

const service = await startCaseService(caseAnswers());
const app = await startOnStartPage({ args: service.harnessArgs });
try {
  const uncached = [];
  const cached = [];
  for (let run = 0; run < runs; run += 1) {
    await app.navigate(); // a new page: empty caches
    await app.waitFor("return document.querySelector('.tessivar-right-panel input') !== null");
    uncached.push(await timedLookup(app, heavyCelex));
    await timedLookup(app, mainCelex);
    cached.push(await timedLookup(app, heavyCelex));
  }
  const fullTexts = [];
  await app.run("window.__largeText = arguments[0]; return null;", largeText);
  await timedLookup(app, largeTextCelex);
  for (let run = 0; run < runs; run += 1) fullTexts.push(await timedFullText(app));
  const floor = async (agent) => {
    const times = [];
    for (let run = 0; run < runs; run += 1) {
      const started = performance.now();
      const response = await service.get(`${base}/judgment/${heavyCelex}`, { agent });
      JSON.parse(await response.text());
      times.push(performance.now() - started);
    }
    return median(times);
  };
  const warm = new Agent({ keepAlive: true });
  await floor(warm);
  const floorWarm = await floor(warm);
  const floorCold = await floor(undefined);
  warm.destroy();
  const body = (await (await service.get(`${base}/judgment/${heavyCelex}`)).text()).length;
  const report = (name, times, goal) => {
    const drawn = times.map((time) => time.drawn);
    const committed = median(times.map((time) => time.committed));
    console.log(
      `Enter to the view with its graph, ${name}: ${ms(median(drawn))} (goal ≤ ${ms(goal)}; ` +
        `in the page after ${ms(committed)}) runs ${drawn.map(ms).join(", ")}`,
    );
  };

  // Each stage's median time from Enter, over the runs that reached it, in the order they came.
  const stagesReport = (name, times) => {
    const seen = new Map();
    for (const { stages } of times)
      for (const [stage, at] of stages) seen.set(stage, [...(seen.get(stage) ?? []), at]);
    const rows = [...seen].map(([stage, ats]) => [stage, median(ats), ats.length]);
    rows.sort((a, b) => a[1] - b[1]);
    console.log(`stages, ${name} (median from Enter):`);
    for (const [stage, at, count] of rows)
      console.log(
        `  ${ms(at).padStart(9)}  ${stage}${count < times.length ? ` (${count} runs)` : ""}`,
      );
  };

  console.log(
    `record: 45 citations, ${(body / 1024).toFixed(0)} KiB of JSON; ${runs} runs, medians`,
  );
  console.log(
    `floor, Node HTTPS GET + JSON.parse: ${ms(floorWarm)} on a kept connection, ` +
      `${ms(floorCold)} on a new one`,
  );
  const showing = (key, figure) => median(fullTexts.map((run) => run[key][figure]));
  console.log(
    `"Full judgment text" on ${(largeText.length / 1024 / 1024).toFixed(1)} MB, the panel then a ` +
      `plain <pre>: shown after ${ms(showing("panel", "showing"))} and ` +
      `${ms(showing("plain", "showing"))} (ratio ${(showing("panel", "showing") / showing("plain", "showing")).toFixed(2)}); ` +
      `longest page stall ${ms(showing("panel", "stall"))} and ${ms(showing("plain", "stall"))} ` +
      `(ratio ${(showing("panel", "stall") / showing("plain", "stall")).toFixed(2)})`,
  );
  report("uncached", uncached, 2 * floorWarm + frameMs);
  stagesReport("uncached", uncached);
  report("cached", cached, 2 * frameMs);
  stagesReport("cached", cached);
} finally {
  await app.close();
  await service.stop();
}
