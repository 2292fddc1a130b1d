// The note's column with real X input: a middle click pastes the primary selection, two wide
// panels leave the note its room, and the save notice covers nothing.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, rmdirSync, unlinkSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { textPdf } from "./fixtures/pdfs.mjs";
import { clickAt, pointIn } from "./pointer.mjs";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import { ownClipboard, sleep, startOnStartPage, stateFileOf, waitUntil } from "./webdriver.mjs";

const titleField = 'input[placeholder="Note title"]';
const editorHtml = (app) => app.run("return document.querySelector('.editor-area').innerHTML");

const longTitle = "Judgment of the Court on the free movement of legal services";

describe("one note beside a PDF", () => {
  let home;
  let app;
  before(async () => {
    home = seededHome(
      (store) =>
        oneNoteWorkspace({
          title: longTitle,
          bodyHtml: "<p>Body words.</p>",
          uploads: [
            {
              id: "up-1",
              name: "Brief.pdf",
              path: `${store}/uploads/Brief.pdf`,
              uploadedAt: "2026-12-16T09:00:00.000Z",
            },
          ],
        }),
      { "uploads/Brief.pdf": textPdf(2) },
    );
    app = await startOnStartPage({ home: home.home });
    await app.setWindowRect({ width: 1400, height: 900 });
    await app.waitFor("return innerWidth === 1400");
    await app.waitFor(
      "return document.querySelector('button[title=\"Show imported PDF beside note\"]') !== null",
    );
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("a middle click pastes the primary selection, cleaned, and never the clipboard", async () => {
    const primary = await ownClipboard({ text: "  Primary <one>\n    two", primary: true });
    let clipboard = await ownClipboard({ text: "Clipboard words" });
    try {
      const cases = [];
      for (const withClipboard of [true, false]) {
        if (!withClipboard) await clipboard.release();
        await app.run(
          "document.querySelector('.editor-area').innerHTML = '<p>Body words.</p>'; return null;",
        );
        const point = await pointIn(app, ".editor-area p", [0.9, 0.5]);
        await clickAt(app, point);
        await app.waitFor("return document.activeElement?.classList.contains('editor-area')");
        await clickAt(app, point, 2);
        await waitUntil(
          async () => (await editorHtml(app)) !== "<p>Body words.</p>",
          3000,
          "the paste",
        ).catch(() => undefined);
        await sleep(300);
        cases.push({ withClipboard, html: await editorHtml(app) });
      }
      for (const { withClipboard, html } of cases) {
        // Pasted at the end of a paragraph, the web view ends the paragraph at the first break.
        assert.match(
          html,
          /Primary &lt;one&gt;(<br>|<\/span><\/p>)  two/,
          `clipboard owned: ${withClipboard}`,
        );
        assert.doesNotMatch(html, /Clipboard words|<one>/, `clipboard owned: ${withClipboard}`);
      }
    } finally {
      await clipboard.release();
      await primary.release();
    }
  });

  test("two panels dragged wide leave the note its room and never cover each other", async () => {
    const boxes = () =>
      app.run(`
        const rect = (element) => element && element.getBoundingClientRect().toJSON();
        const reachable = (button) => {
          if (!button) return null;
          const box = button.getBoundingClientRect();
          return button.contains(document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
        };
        const pdfHide = document.querySelector("button[title='Hide']");
        const research = document.querySelector(".tessivar-right-panel");
        return {
          note: rect(document.querySelector(".editor-area").closest("section")),
          pdf: rect(pdfHide?.closest("section")),
          pdfHandle: rect(pdfHide?.closest("section").previousElementSibling),
          research: rect(research),
          researchHandle: rect(research?.previousElementSibling),
          pdfHideReachable: reachable(pdfHide),
          researchHideReachable: reachable(research?.querySelector("button")),
        };`);
    const drag = async (box, x) => {
      const y = 400;
      const [left, top] = await app.screenOrigin();
      execFileSync("xdotool", [
        "mousemove",
        String(left + Math.round((box.left + box.right) / 2)),
        String(top + y),
        "mousedown",
        "1",
      ]);
      for (const to of [(box.left + x) / 2, x])
        execFileSync("xdotool", ["mousemove", String(left + Math.round(to)), String(top + y)]);
      await sleep(100);
      execFileSync("xdotool", ["mouseup", "1"]);
      await sleep(300);
      return boxes();
    };
    const width = (box) => Math.round(box.right - box.left);
    const fits = (layout) =>
      layout.note.right - layout.note.left >= 70 &&
      layout.pdf.right <= layout.researchHandle.left &&
      layout.pdfHideReachable &&
      layout.researchHideReachable;

    await app.click("button[title='Show imported PDF beside note']");
    await app.waitFor("return document.querySelector(\"button[title='Hide']\") !== null");
    const pdfWide = await drag((await boxes()).pdfHandle, 2);
    const bothWide = await drag(pdfWide.researchHandle, 2);
    assert.ok(fits(bothWide), JSON.stringify(bothWide));
    assert.equal(width(bothWide.pdf), width(pdfWide.pdf));

    // The research panel dragged to its widest alone gives way to the PDF panel shown again, and
    // takes its dragged width back once the PDF panel is hidden.
    await app.click("button[title='Hide']");
    await app.waitFor("return document.querySelector(\"button[title='Hide']\") === null");
    const researchAlone = await drag((await boxes()).researchHandle, 2);
    assert.equal(width(researchAlone.research), 920);
    await app.click("button[title='Show imported PDF beside note']");
    await app.waitFor("return document.querySelector(\"button[title='Hide']\") !== null");
    await sleep(300);
    const shownAgain = await boxes();
    assert.ok(fits(shownAgain), JSON.stringify(shownAgain));
    await app.click("button[title='Hide']");
    await sleep(300);
    assert.equal(width((await boxes()).research), 920);
  });

  test("the save notice covers no control or text, and takes the clicks on it", async () => {
    // A state file that is a folder cannot be replaced, so every save fails.
    const stateFile = stateFileOf(home.home);
    unlinkSync(stateFile);
    mkdirSync(stateFile);
    try {
      await clickAt(app, await pointIn(app, titleField, [0.98, 0.5]));
      app.pressKeys("End");
      app.typeKeys("!");
      await app.waitFor("return document.querySelector('.save-notice') !== null", 5000);
      const layout = await app.run(`
        const notice = document.querySelector('.save-notice').getBoundingClientRect();
        const overlaps = (box) => box.width > 0 && box.height > 0 && box.left < notice.right &&
          notice.left < box.right && box.top < notice.bottom && notice.top < box.bottom;
        const covered = [...document.querySelectorAll('input, button, .editor-area p, .tessivar-editor-header div')]
          .filter((element) => !element.contains(document.querySelector('.save-notice')))
          .filter((element) => overlaps(element.getBoundingClientRect()))
          .map((element) => element.outerHTML.slice(0, 80));
        return { text: document.querySelector('.save-notice').textContent, covered };`);
      assert.match(layout.text, /^Changes are not saved: /);
      assert.deepEqual(layout.covered, []);
      await clickAt(app, await pointIn(app, ".save-notice"));
      app.typeKeys("Q");
      await sleep(300);
      assert.equal(
        await app.run(`return document.querySelector('${titleField}').value`),
        `${longTitle}!`,
      );
    } finally {
      rmdirSync(stateFile);
    }
    await app.waitFor("return document.querySelector('.save-notice') === null", 10000);
  });
});
