// The side PDF panel and the research panel side by side in the real window: widths that follow
// their bounds, pages that fit, a graph that comes back in view and a long text drawn as it is read.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { caseAnswers, heavyCelex, heavyJudgment, mainCelex } from "./caseRecords.mjs";
import { startCaseService } from "./caseService.mjs";
import { textPdf } from "./fixtures/pdfs.mjs";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import { sleep, startOnStartPage, waitUntil } from "./webdriver.mjs";

const enter = "\uE007";
const windowSize = { width: 1400, height: 900 };

// Where the panels and their buttons lie, and what the point under each button's centre is.
const layout = (app) =>
  app.run(`
    const rect = (element) => {
      if (!element) return null;
      const { left, right, top, bottom } = element.getBoundingClientRect();
      return { left, right, top, bottom };
    };
    const reachable = (button) => {
      if (!button) return false;
      const box = button.getBoundingClientRect();
      const x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
      return x < innerWidth && button.contains(document.elementFromPoint(x, y));
    };
    const pdf = [...document.querySelectorAll("section")].find((s) => s.textContent.startsWith("Your PDF"));
    const research = document.querySelector(".tessivar-right-panel");
    const pdfHide = pdf?.querySelector("button[title='Hide']");
    const researchHide = research?.querySelector("button[aria-label='Hide research panel']");
    const view = pdf?.querySelector(".react-pdf__Document")?.parentElement;
    const canvas = pdf?.querySelector('[data-page-slot="1"] canvas');
    return {
      innerWidth,
      pdf: rect(pdf),
      research: rect(research),
      pdfHandle: rect(pdf?.previousElementSibling),
      researchHandle: rect(research?.parentElement.firstElementChild),
      pdfReachable: reachable(pdfHide),
      researchReachable: reachable(researchHide),
      editor: rect(document.querySelector(".ProseMirror, [contenteditable='true']")),
      view: view && { client: view.clientWidth, scroll: view.scrollWidth,
                      padding: parseFloat(getComputedStyle(view).paddingLeft) +
                               parseFloat(getComputedStyle(view).paddingRight) },
      page: canvas && canvas.getBoundingClientRect().width,
    };`);

describe("two panels beside the note", () => {
  let app, service, home;
  before(async () => {
    service = await startCaseService(caseAnswers());
    home = seededHome(
      (store) =>
        oneNoteWorkspace({
          title: "Panels",
          bodyHtml: "<p>Reading beside the note.</p>",
          uploads: [
            {
              id: "up-1",
              name: "Brief.pdf",
              path: `${store}/uploads/Brief.pdf`,
              uploadedAt: "2026-12-16T09:00:00.000Z",
            },
          ],
        }),
      { "uploads/Brief.pdf": textPdf(3) },
    );
    app = await startOnStartPage({ args: service.harnessArgs, home: home.home });
    await app.setWindowRect(windowSize);
    await app.waitFor(
      "return document.querySelector('button[title=\"Show imported PDF beside note\"]') !== null",
    );
  });
  after(async () => {
    await app?.close();
    await service?.stop();
    home?.remove();
  });

  const pointer = (actions) =>
    app.actions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }]);
  const move = (x, y) => ({
    type: "pointerMove",
    x: Math.round(x),
    y: Math.round(y),
    origin: "viewport",
  });
  /** Drags from the middle of a box, at the height y, to the point (x, y), as a mouse would. */
  const drag = (box, x, y) =>
    pointer([
      move((box.left + box.right) / 2, y),
      { type: "pointerDown", button: 0 },
      move((box.left + x) / 2, y),
      move(x, y),
      { type: "pause", duration: 100 },
      { type: "pointerUp", button: 0 },
    ]);
  const researchShown = (shown) =>
    app.waitFor(`return (document.querySelector(".tessivar-right-panel") !== null) === ${shown}`);
  const toggleResearch = async (shown) => {
    app.pressKeys("ctrl+e");
    await researchShown(shown);
  };
  const pagesDrawn = () =>
    app.waitFor(`return document.querySelector('[data-page-slot="1"] canvas')?.width > 0`, 20000);

  test("a PDF panel widened alone gives way when the research panel comes back", async () => {
    await app.click("button[title='Show imported PDF beside note']");
    await pagesDrawn();
    await toggleResearch(false);
    const alone = await layout(app);
    await drag(alone.pdfHandle, 300, 400);
    const wide = await layout(app);
    assert.equal(wide.pdf.right - wide.pdf.left, 860);

    await toggleResearch(true);
    await sleep(300);
    const both = await layout(app);
    const available = both.innerWidth - (both.research.right - both.research.left) - 2;
    assert.equal(both.pdf.right - both.pdf.left, Math.max(340, Math.min(860, available - 280)));
    assert.ok(both.pdf.right <= both.researchHandle.left, JSON.stringify(both));
    assert.ok(both.editor.right > both.editor.left, "the editor keeps a width");
    assert.ok(both.pdfReachable && both.researchReachable, JSON.stringify(both));
  });

  test("pages are drawn at the width of the document view's content box", async () => {
    await sleep(300);
    const seen = await layout(app);
    assert.equal(seen.page, seen.view.client - seen.view.padding);
    assert.ok(
      seen.view.scroll <= seen.view.client,
      `no horizontal scrolling: ${JSON.stringify(seen.view)}`,
    );
    await app.click("section button[title='Hide']");
    await app.waitFor(
      "return document.querySelector('button[title=\"Show imported PDF beside note\"]') !== null",
    );
  });

  // The columns take their row's height, not its stretch (the web view repaints a stretched column
  // whole at each change inside it): the same height, the note section squeezed or not.
  test("the sidebar, the centre column and the note section are as tall as the window beside both panels", async () => {
    await app.click("button[title='Show imported PDF beside note']");
    await pagesDrawn();
    for (const width of [windowSize.width, 700]) {
      await app.setWindowRect({ width, height: windowSize.height });
      await waitUntil(
        async () => Math.abs((await layout(app)).innerWidth - width) < 100,
        10000,
        `a window ${width} px wide`,
      );
      const { spans, height } = await app.run(`
        const section = document.querySelector(".editor-area").closest("section");
        const columns = [document.querySelector(".tessivar-left-panel"), section.parentElement, section];
        const span = (element) => [element.getBoundingClientRect().top, element.getBoundingClientRect().bottom];
        return { spans: columns.map(span), height: innerHeight };`);
      assert.deepEqual(
        spans,
        [
          [0, height],
          [0, height],
          [0, height],
        ],
        `${width} px wide`,
      );
    }
    await app.setWindowRect(windowSize);
    await waitUntil(
      async () => (await layout(app)).innerWidth > 1300,
      10000,
      "the window restored",
    );
    await app.click("section button[title='Hide']");
    await app.waitFor(
      "return document.querySelector('button[title=\"Show imported PDF beside note\"]') !== null",
    );
  });

  test("a research panel dragged wide fits a window made narrow, its hide button in reach", async () => {
    const before = await layout(app);
    await drag(before.researchHandle, 2, 400);
    const wide = await layout(app);
    assert.equal(wide.research.right - wide.research.left, Math.min(920, wide.innerWidth - 260));

    await app.setWindowRect({ width: 900, height: windowSize.height });
    await waitUntil(async () => (await layout(app)).innerWidth < 1000, 10000, "a narrow window");
    await sleep(200);
    const narrow = await layout(app);
    assert.equal(
      narrow.research.right - narrow.research.left,
      Math.max(320, Math.min(920, narrow.innerWidth - 260)),
    );
    assert.ok(narrow.research.right <= narrow.innerWidth, JSON.stringify(narrow));
    assert.ok(narrow.researchReachable, JSON.stringify(narrow));
    await app.click("button[aria-label='Hide research panel']");
    await researchShown(false);
    await app.setWindowRect(windowSize);
    await toggleResearch(true);
  });

  test("a graph on display is fitted into view when the panel is shown again", async () => {
    // How far the case node (#a6cee3) lies from the canvas's centre, in canvas pixels; null while
    // it is not on the canvas.
    const caseNodeOffset = () =>
      app.run(`
        const canvas = document.querySelector(".tessivar-right-panel canvas");
        if (!canvas || canvas.width === 0) return null;
        const { data } = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
        let count = 0, x = 0, y = 0;
        for (let at = 0; at < data.length; at += 4)
          if (Math.abs(data[at] - 166) < 10 && Math.abs(data[at + 1] - 206) < 10 && Math.abs(data[at + 2] - 227) < 10) {
            count += 1;
            x += (at / 4) % canvas.width;
            y += Math.floor(at / 4 / canvas.width);
          }
        if (count === 0) return null;
        return Math.hypot(x / count - canvas.width / 2, y / count - canvas.height / 2);`);
    const centred = async (what) =>
      waitUntil(async () => ((await caseNodeOffset()) ?? Infinity) < 12, 5000, what);
    await app.type(".tessivar-right-panel input", mainCelex + enter);
    await centred("the fitted graph");
    await toggleResearch(false);
    await toggleResearch(true);
    await centred("the graph fitted again");
  });

  test("a long judgment text shows its start at once and the rest as it is scrolled to", async () => {
    await app.run("document.querySelector('.tessivar-right-panel input').select()");
    await app.type(".tessivar-right-panel input", heavyCelex + enter);
    await app.waitFor(
      `return document.querySelector(".tessivar-right-panel h2")?.textContent === "${heavyCelex}"`,
    );
    await app.click(
      "//aside[contains(@class,'tessivar-right-panel')]//button[span='Full judgment text']",
    );
    const text = `document.querySelector(".tessivar-right-panel p.mt-2.whitespace-pre-wrap")`;
    const shown = () => app.run(`return ${text}?.textContent.length ?? 0`);
    await waitUntil(async () => (await shown()) > 0, 5000, "the start of the text");
    assert.ok((await shown()) < heavyJudgment.judgment_text.length / 4, "only the start is drawn");
    // Scrolled to the end frame after frame, for a few seconds at a time.
    const readOn = `
      const box = ${text}.closest(".scroll-area");
      const until = performance.now() + 5000;
      while (performance.now() < until && ${text}.textContent.length < arguments[0]) {
        box.scrollTop = box.scrollHeight;
        await new Promise((done) => requestAnimationFrame(done));
      }
      return ${text}.textContent.length;`;
    await waitUntil(
      async () =>
        (await app.run(readOn, heavyJudgment.judgment_text.length)) ===
        heavyJudgment.judgment_text.length,
      120000,
      "the whole text",
    );
    assert.equal(
      await app.run(`return ${text}.textContent === arguments[0]`, heavyJudgment.judgment_text),
      true,
    );
  });
});
