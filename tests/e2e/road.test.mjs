// The road of one typical action, end to end in the real window on a fresh home: import a PDF,
// label a sentence, look a case up, preview a citation, export to Word, close, start again.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { caseAnswers, chainCelex, mainCelex } from "./caseRecords.mjs";
import { startCaseService } from "./caseService.mjs";
import { textPdf } from "./fixtures/pdfs.mjs";
import {
  openApp,
  readStoredState,
  selectInEditor,
  temporaryHome,
  waitForStored,
  waitUntil,
} from "./webdriver.mjs";

const fromUi = createRequire(join(resolve(import.meta.dirname, "../../ui"), "package.json"));
const mammoth = fromUi("mammoth");

const button = (text) => `//button[normalize-space()='${text}']`;
const enter = "\uE007";
const sentence = "The court held that the national rule restricts trade.";
const paragraph = `${sentence} The parties agree on the facts.`;
const panelEmpty = "Search above or click a case chip in your note to open details.";

/** What the user sees of the note, the documents, the side PDF panel and the research panel. */
const seen = (app) =>
  app.run(`
    const editor = document.querySelector(".editor-area");
    const span = editor?.querySelector("span.inline-tag-custom");
    const pdf = [...document.querySelectorAll("section")].find((s) => s.textContent.startsWith("Your PDF"));
    const research = document.querySelector(".tessivar-right-panel");
    return {
      notes: [...document.querySelectorAll(".tessivar-left-panel .max-h-\\\\[35vh\\\\] > div")]
        .map((entry) => entry.querySelector("span").textContent),
      title: document.querySelector('input[placeholder="Note title"]')?.value ?? null,
      text: editor?.textContent ?? null,
      label: span ? [span.textContent, span.dataset.labelName, getComputedStyle(span).backgroundColor] : null,
      uploads: [...document.querySelectorAll("aside.tessivar-left-panel button[title]")].map((e) => e.title),
      pdfPages: pdf ? [...pdf.querySelectorAll("canvas.react-pdf__Page__canvas")].filter((c) => c.width > 0).length : null,
      research: research && {
        width: Math.round(research.getBoundingClientRect().width),
        search: research.querySelector("input").value,
        heading: research.querySelector("h2")?.textContent ?? null,
        empty: research.textContent.includes(${JSON.stringify(panelEmpty)}),
      },
    };`);

const waitToSee = (app, check, what) =>
  waitUntil(async () => check(await seen(app)) && seen(app), 20000, what);

describe("the road of one typical action in the real window", () => {
  const home = temporaryHome();
  const folder = mkdtempSync(join(tmpdir(), "tessivar-road-"));
  const brief = join(folder, "Brief.pdf");
  // The save dialog answers one path; each export is read and moved away before the next.
  const saved = join(folder, "exported");
  let app, service;

  before(async () => {
    writeFileSync(brief, textPdf(2));
    service = await startCaseService(caseAnswers());
    const args = [
      ...service.harnessArgs,
      "--dialog-answer",
      `open=${JSON.stringify(brief)}`,
      "--dialog-answer",
      `save=${JSON.stringify(saved)}`,
    ];
    app = await openApp(home.home, { args });
  });
  after(async () => {
    await app?.close();
    await service?.stop();
    home.remove();
    rmSync(folder, { recursive: true, force: true });
  });

  test("a note with a paragraph whose first sentence is labelled Rule", async () => {
    await app.click(button("Create a note"));
    await app.waitFor("return document.querySelector('.editor-area') !== null");
    await app.run("document.querySelector('input[placeholder=\"Note title\"]').select()");
    await app.type("input[placeholder='Note title']", "Road note");
    await app.click(".editor-area");
    await app.type(".editor-area", paragraph);
    assert.ok(await selectInEditor(app, sentence));
    await app.click(button("Rule"));
    const view = await waitToSee(app, (v) => v.label, "the label span");
    assert.deepEqual(view.label, [sentence, "Rule", "rgba(30, 107, 30, 0.18)"]);
    assert.equal(view.text.replace(/\u00a0/g, " ").trim(), paragraph);
    assert.deepEqual(view.notes, ["Road note"]);
    await waitForStored(home.home, (state) =>
      state.notes[0]?.bodyHtml.includes('data-builtin-label="rule"'),
    );
  });

  test("a PDF imported through the open dialog is listed and drawn beside the note", async () => {
    await app.click(button("Import PDF / DOCX"));
    const view = await waitToSee(app, (v) => v.pdfPages === 2, "two drawn pages");
    assert.deepEqual(view.uploads, ["Brief.pdf"]);
    assert.ok(view.label, "the note stays open beside the panel");
    await waitForStored(home.home, (state) => state.uploads?.length === 1);
  });

  test("a CELEX lookup shows the case, its citations and the graph", async () => {
    await app.type(".tessivar-right-panel input", mainCelex + enter);
    await waitToSee(app, (v) => v.research?.heading === mainCelex, "the looked-up case");
    assert.deepEqual(service.requests, [`/judgment/${mainCelex}`]);
    const details = await app.run(`const panel = document.querySelector(".tessivar-right-panel");
      return {
        chips: panel.querySelectorAll(".flex-wrap.gap-1 > button").length,
        text: panel.textContent,
        graph: panel.querySelector("canvas")?.width ?? 0,
      };`);
    assert.equal(details.chips, 32);
    assert.ok(details.text.includes("ECLI:EU:C:2019:100 · 2019-02-14"));
    assert.ok(details.text.includes("Article 34 TFEU precludes the rule."));
    await app.waitFor("return document.querySelector('.tessivar-right-panel canvas')?.width > 0");
  });

  test("a citation opens in the preview popup, which Close closes", async () => {
    await app.click(
      "//div[contains(@class,'max-h-40')]//button[contains(normalize-space(),'Case C-301/17')]",
    );
    await app.waitFor(`return document.querySelector('.tessivar-graph-popup')
      ?.textContent.includes('The action is dismissed.')`);
    assert.ok(service.requests.includes(`/judgment/${chainCelex}`));
    await app.click(
      "//div[contains(@class,'tessivar-graph-popup')]//button[normalize-space()='Close']",
    );
    await app.waitFor("return document.querySelector('.tessivar-graph-popup') === null");
  });

  test("the note exports as .docx and .doc through the save dialog", async () => {
    const exported = {};
    for (const item of ["Export .docx", "Export .doc"]) {
      await app.click(button("Export Word"));
      await app.click(button(item));
      await waitUntil(() => existsSync(saved), 20000, `the file of ${item}`);
      exported[item] = readFileSync(saved);
      rmSync(saved);
    }
    const word = exported["Export .doc"].toString("utf8");
    assert.match(word, /<h1>Road note<\/h1>/);
    assert.match(word, /background-color: rgb\(206, 222, 206\)[^"]*">The court held/);
    const { value: html } = await mammoth.convertToHtml({ buffer: exported["Export .docx"] });
    assert.match(html, /^<h1>Road note<\/h1>/);
    assert.ok(html.includes(sentence) && html.includes("The parties agree on the facts."));
  });

  test("after closing the window, a new start shows what was kept", async () => {
    const before = readStoredState(home.home);
    app.pressKeys("ctrl+w");
    await waitUntil(
      async () => !(await app.run("return 1").catch(() => false)),
      10000,
      "the window to close",
    );
    await app.close();

    app = await openApp(home.home, { args: service.harnessArgs });
    const view = await waitToSee(app, (v) => v.label && v.uploads.length, "the restored note");
    assert.deepEqual(view.notes, ["Road note"]);
    assert.equal(view.title, "Road note");
    assert.deepEqual(view.label, [sentence, "Rule", "rgba(30, 107, 30, 0.18)"]);
    assert.deepEqual(view.uploads, ["Brief.pdf"]);
    assert.equal(view.pdfPages, null, "the side PDF panel starts closed");
    assert.deepEqual(view.research, { width: 420, search: "", heading: null, empty: true });
    assert.deepEqual(readStoredState(home.home).notes, before.notes);

    await app.click("aside.tessivar-left-panel button[title='Brief.pdf']");
    await waitToSee(app, (v) => v.pdfPages === 2, "the stored PDF drawn again");
  });
});
