// The side PDF panel and the research panel side by side in the real window: widths that follow
// their bounds, pages that fit, a graph that comes back in view, a long text drawn as it is read,
// and a centre column squeezed between them whose spill never lies over a panel.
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

const move = (x, y) => ({
  type: "pointerMove",
  x: Math.round(x),
  y: Math.round(y),
  origin: "viewport",
});
/** Drags from the middle of a box, at the height y, to the point (x, y), as a mouse would. */
const dragInWindow = (app, box, x, y) =>
  app.actions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        move((box.left + box.right) / 2, y),
        { type: "pointerDown", button: 0 },
        move((box.left + x) / 2, y),
        move(x, y),
        { type: "pause", duration: 100 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);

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

  const drag = (box, x, y) => dragInWindow(app, box, x, y);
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

// The points of the window whose topmost element belongs to another column or panel than the one
// that holds the point, grouped by the two and the element's class, each group with its extent. Of
// boxes that overlap, the later one lies on top: the research panel over the PDF panel over the note.
const strayPoints = (app) =>
  app.run(`
    const centre = document.querySelector(".tessivar-left-panel").nextElementSibling;
    const parts = [
      ["sidebar", document.querySelector(".tessivar-left-panel")],
      ["note", centre.querySelector(":scope > section")],
      ["PDF panel", document.querySelector("button[title='Hide']")?.closest("section").parentElement],
      ["research panel", document.querySelector(".tessivar-right-panel")?.parentElement],
    ]
      .filter(([, element]) => element)
      .map(([name, element]) => ({ name, element, box: element.getBoundingClientRect() }));
    const strays = {};
    for (let y = 1; y < innerHeight; y += 8)
      for (let x = 1; x < innerWidth; x += 3) {
        const owner = parts.findLast(({ box }) =>
          x >= box.left && x < box.right && y >= box.top && y < box.bottom);
        const hit = document.elementFromPoint(x, y);
        if (!owner || !hit || owner.element.contains(hit)) continue;
        const taker = parts.find(({ element }) => element.contains(hit))?.name ?? hit.tagName;
        const key = owner.name + " under " + taker + " (" + hit.getAttribute("class") + ")";
        const seen = (strays[key] ??= { left: x, right: x, top: y, bottom: y });
        seen.left = Math.min(seen.left, x);
        seen.right = Math.max(seen.right, x);
        seen.top = Math.min(seen.top, y);
        seen.bottom = Math.max(seen.bottom, y);
      }
    return strays;`);

// The boxes of the two panels, their resize handles and the editor.
const boxes = (app) =>
  app.run(`
    const rect = (element) => element && element.getBoundingClientRect().toJSON();
    const pdf = document.querySelector("button[title='Hide']")?.closest("section");
    return {
      pdf: rect(pdf),
      pdfHandle: rect(pdf?.previousElementSibling),
      research: rect(document.querySelector(".tessivar-right-panel")),
      researchHandle: rect(document.querySelector(".tessivar-right-panel")?.previousElementSibling),
      editor: rect(document.querySelector(".editor-area")),
    };`);

/** Sets the window's width and waits until the page has laid itself out at it. */
async function resizeWindow(app, width) {
  await app.setWindowRect({ width, height: 900 });
  await app.waitFor(`return innerWidth === ${width}`);
  await app.run(
    "await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))",
  );
}

/** A session on a workspace of one note (or none) and one upload, the PDF panel shown. */
async function squeezedSession({ pdf, withNote = true }) {
  const home = seededHome(
    (store) => ({
      ...oneNoteWorkspace({
        title: "Squeezed",
        bodyHtml: "<p>Written between two panels.</p>",
        uploads: [
          {
            id: "up-1",
            name: "Brief.pdf",
            path: `${store}/uploads/Brief.pdf`,
            uploadedAt: "2026-12-16T09:00:00.000Z",
          },
        ],
      }),
      ...(withNote ? {} : { notes: [], activeNoteId: null }),
    }),
    { "uploads/Brief.pdf": pdf },
  );
  const app = await startOnStartPage({ home: home.home });
  await resizeWindow(app, 1400);
  await app.click(".tessivar-left-panel button[title='Brief.pdf']");
  await app.waitFor("return document.querySelector(\"button[title='Hide']\") !== null");
  return {
    app,
    close: async () => {
      await app.close();
      home.remove();
    },
  };
}

describe("a centre column squeezed between the PDF panel and the research panel", () => {
  const cases = [
    { name: "a note beside a drawn PDF", pdf: textPdf(3), shown: "canvas" },
    { name: "a note beside a PDF that fails", pdf: "not a PDF", shown: ".bg-rose-50" },
    { name: "no note beside a drawn PDF", pdf: textPdf(3), shown: "canvas", withNote: false },
  ];
  for (const { name, pdf, shown, withNote } of cases) {
    test(`${name}: what spills from it lies under the panels, in windows from narrow to wide`, async () => {
      const { app, close } = await squeezedSession({ pdf, withNote });
      try {
        await app.waitFor(`return document.querySelector("section ${shown}") !== null`, 20000);
        const seen = {};
        for (const width of [700, 900, 1000, 1100, 1400]) {
          await resizeWindow(app, width);
          seen[`${width} px`] = await strayPoints(app);
        }
        await resizeWindow(app, 1920);
        await dragInWindow(app, (await boxes(app)).researchHandle, 2, 400);
        await dragInWindow(app, (await boxes(app)).pdfHandle, 2, 400);
        const widest = await boxes(app);
        assert.equal(widest.research.right - widest.research.left, 920);
        assert.ok(
          widest.pdf.left < 300,
          `the note keeps less than 100 px: ${JSON.stringify(widest)}`,
        );
        seen["1920 px, both panels at their widest"] = await strayPoints(app);
        assert.deepEqual(seen, Object.fromEntries(Object.keys(seen).map((layout) => [layout, {}])));
      } finally {
        await close();
      }
    });
  }
});

describe("the PDF panel beside a squeezed note", () => {
  let session, app;
  before(async () => {
    session = await squeezedSession({ pdf: textPdf(3) });
    app = session.app;
  });
  after(() => session?.close());

  const menuItems = `[...document.querySelectorAll("button")].filter((b) => /^Export \\.docx?$/.test(b.textContent))`;

  test("the export menu, opened in a wide window, still lies over the PDF panel once narrowed", async () => {
    await app.click("//button[normalize-space()='Export Word']");
    await app.waitFor(`return ${menuItems}.length === 2`);
    await resizeWindow(app, 1000);
    const { pdf } = await boxes(app);
    const items = await app.run(`return ${menuItems}.map((item) => {
      const box = item.getBoundingClientRect();
      const x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
      return { right: box.right, onTop: item.contains(document.elementFromPoint(x, y)) };
    })`);
    assert.ok(
      items.every((item) => item.right > pdf.left),
      `the menu reaches into the PDF panel: ${JSON.stringify({ items, pdf })}`,
    );
    assert.deepEqual(
      items.map((item) => item.onTop),
      [true, true],
    );
    await app.pressKey("\uE00C");
    await app.waitFor(`return ${menuItems}.length === 0`);
  });

  test("its handle takes a press at the editor's height, and its Hide button a click", async () => {
    // Narrow enough that the two panels at their narrowest leave the note less than its padding.
    await resizeWindow(app, 800);
    const before = await boxes(app);
    assert.ok(before.editor.right > before.pdfHandle.left, "the editor reaches under the handle");
    const y = (before.editor.top + Math.min(before.editor.bottom, 900)) / 2;
    const x = before.pdfHandle.left + 40;
    await dragInWindow(app, before.pdfHandle, x, y);
    const dragged = await boxes(app);
    const research = before.research.right - before.research.left;
    const available = 800 - research - 2;
    const upper = Math.max(280, Math.min(860, 800 - research - 282));
    assert.equal(
      dragged.pdf.right - dragged.pdf.left,
      Math.max(280, Math.min(upper, Math.round(available - x))),
    );
    await app.click("button[title='Hide']");
    await app.waitFor("return document.querySelector(\"button[title='Hide']\") === null");
  });
});
