// Writes a PNG of the real window (run under Xvfb by scripts/screenshot): a note with labels, the
// PDF panel beside it and a case looked up from the test stand-in of the case-law service.
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { caseAnswers, mainCelex } from "../tests/e2e/caseRecords.mjs";
import { startCaseService } from "../tests/e2e/caseService.mjs";
import { textPdf } from "../tests/e2e/fixtures/pdfs.mjs";
import { openApp, temporaryHome } from "../tests/e2e/webdriver.mjs";

const output = resolve(process.argv[2] ?? "docs/screenshot.png");

const label = (id, name, tint, text) =>
  `<span class="inline-tag-custom" contenteditable="false" data-label-type="builtin" ` +
  `data-builtin-label="${id}" data-label-name="${name}" style="background: ${tint};">${text}</span>`;
const custom = (id, name, tint, text) =>
  `<span class="inline-tag-custom" contenteditable="false" data-label-type="custom" ` +
  `data-custom-label="${id}" data-custom-label-name="${name}" style="background: ${tint};">${text}</span>`;

const body = [
  `<p>${label("fact", "Fact", "rgba(26, 80, 152, 0.18)", "The importer was refused a licence for goods lawfully sold in another Member State.")}</p>`,
  `<p>${label("rule", "Rule", "rgba(30, 107, 30, 0.18)", "A national rule that restricts trade between Member States is a measure of equivalent effect")} unless it is justified and proportionate.</p>`,
  `<p>${label("hypothesis", "Hypothesis", "rgba(180, 83, 9, 0.18)", "The licence requirement may be justified on grounds of public health")}, but a less restrictive means seems available.</p>`,
  `<p>${custom("lbl-client", "Client", "rgba(124, 58, 237, 0.14)", "Our client sells the same goods")} under a licence from its home State.</p>`,
].join("");

/** A home holding one labelled note and one stored PDF. */
function seededHome() {
  const home = temporaryHome();
  const store = join(home.home, "Library/Application Support/tessivar");
  const pdf = join(store, "uploads/Judgment C-1-18.pdf");
  mkdirSync(dirname(pdf), { recursive: true });
  writeFileSync(pdf, textPdf(3));
  const time = "2026-12-16T09:00:00.000Z";
  const state = {
    version: 3,
    notebooks: [{ id: "nb-default", name: "General" }],
    notes: [
      {
        id: "note-1",
        notebookId: "nb-default",
        title: "Import licences",
        bodyHtml: body,
        createdAt: time,
        updatedAt: time,
      },
    ],
    activeNotebookId: "nb-default",
    activeNoteId: "note-1",
    uploads: [{ id: "up-1", name: "Judgment C-1-18.pdf", path: pdf, uploadedAt: time }],
    customLabels: [{ id: "lbl-client", name: "Client", color: "#7c3aed" }],
    builtinLabels: [
      { id: "rule", name: "Rule", color: "#1e6b1e" },
      { id: "fact", name: "Fact", color: "#1a5098" },
      { id: "hypothesis", name: "Hypothesis", color: "#b45309" },
    ],
    editorFontSize: 16,
  };
  writeFileSync(join(store, "tessivar_state.json"), JSON.stringify(state, null, 2));
  return home;
}

const home = seededHome();
const service = await startCaseService(caseAnswers());
const app = await openApp(home.home, { args: service.harnessArgs });
try {
  await app.waitFor(
    "return document.querySelector('.editor-area span.inline-tag-custom') !== null",
  );
  await app.click("aside.tessivar-left-panel button[title='Judgment C-1-18.pdf']");
  await app.waitFor(
    `return document.querySelectorAll("canvas.react-pdf__Page__canvas").length > 0 &&
       [...document.querySelectorAll("canvas.react-pdf__Page__canvas")].every((c) => c.width > 0)`,
    20000,
  );
  await app.type(".tessivar-right-panel input", `${mainCelex}\uE007`);
  await app.waitFor(
    `return document.querySelector('.tessivar-right-panel h2')?.textContent === '${mainCelex}'`,
  );
  await app.run(`document.activeElement?.blur(); getSelection().removeAllRanges(); return null;`);
  mkdirSync(dirname(output), { recursive: true });
  writeFileSync(output, Buffer.from(await app.screenshot(), "base64"));
  console.log(`wrote ${output}`);
} finally {
  await app.close();
  await service.stop();
  home.remove();
}
