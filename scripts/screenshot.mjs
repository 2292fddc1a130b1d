// Writes a PNG of the real window (run under Xvfb by scripts/screenshot): a note with labels, the
// PDF panel beside it and a case looked up from the test stand-in of the case-law service.
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { caseAnswers, mainCelex } from "../tests/e2e/caseRecords.mjs";
import { startCaseService } from "../tests/e2e/caseService.mjs";
import { textPdf } from "../tests/e2e/fixtures/pdfs.mjs";
import { rgbPng } from "../tests/e2e/fixtures/png.mjs";
import { captureScreen } from "../tests/e2e/screen.mjs";
import { oneNoteWorkspace, seededHome } from "../tests/e2e/seed.mjs";
import { applicationWindow, openApp, sleep } from "../tests/e2e/webdriver.mjs";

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
const sampleHome = () =>
  seededHome(
    (store) =>
      oneNoteWorkspace({
        title: "Import licences",
        bodyHtml: body,
        uploads: [
          {
            id: "up-1",
            name: "Judgment C-1-18.pdf",
            path: join(store, "uploads/Judgment C-1-18.pdf"),
            uploadedAt: "2026-12-16T09:00:00.000Z",
          },
        ],
      }),
    { "uploads/Judgment C-1-18.pdf": textPdf(3) },
  );

/** The captured window as a PNG. */
function windowPng({ width, height, pixel }) {
  const row = 1 + width * 3;
  const rows = Buffer.alloc(row * height);
  for (let y = 0; y < height; y += 1)
    for (let x = 0; x < width; x += 1) rows.set(pixel(x, y), y * row + 1 + x * 3);
  return rgbPng(width, height, rows, 9);
}

const home = sampleHome();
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
  // The caret and the last frames settle before the whole window, menu bar included, is read.
  await sleep(500);
  mkdirSync(dirname(output), { recursive: true });
  writeFileSync(output, windowPng(captureScreen(applicationWindow())));
  console.log(`wrote ${output}`);
} finally {
  await app.close();
  await service.stop();
  home.remove();
}
