// Word export in the real window, for a note of 300 paragraphs, 200 label spans and two pictures
// of about 2 MB: from the click on "Export .doc" or "Export .docx" (the save dialog answered at
// once) to the exported file replaced on disk, interleaved run by run with its floor, the raw write
// of the same bytes (write, fsync, rename); and in the page, building each file alone, against
// serialising the note's HTML. The export code is bundled into a page script of the test
// executable.
import { readFileSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pngDataUrl } from "../../e2e/fixtures/png.mjs";
import { oneNoteWorkspace } from "../../e2e/seed.mjs";
import { startOnStartPage, startSession } from "../../e2e/webdriver.mjs";
import { fileIdentity, rawWriteMs, replaced } from "../lib/files.mjs";
import { scratchFolder } from "../lib/scratch.mjs";
import { median } from "../lib/stats.mjs";
import { printRow, startTable, versus } from "../lib/table.mjs";
import { savedForm, seededHome } from "../lib/workspaces.mjs";

const root = resolve(import.meta.dirname, "../../..");

/** Click to disk for each format, each run followed by the raw write of the same bytes. */
async function clickToDisk(runs, script, pictures, folder) {
  const home = seededHome(
    folder,
    savedForm(oneNoteWorkspace({ title: "Large note", bodyHtml: "<p></p>" })),
  );
  const answer = join(folder, "save-answer.json");
  const app = await startSession({
    home,
    args: ["--script", script, "--dialog-answer-file", `save=${answer}`],
  });
  try {
    await app.navigate();
    await app.waitFor("return document.querySelector('.editor-area') !== null");
    await app.run(
      `const editor = document.querySelector('.editor-area');
       editor.focus();
       editor.innerHTML = window.exportBenchmarkBody(arguments[0]);
       editor.dispatchEvent(new InputEvent('input', { bubbles: true }));
       return null;`,
      pictures,
    );
    const results = {};
    for (const [format, item] of [
      ["doc", "Export .doc"],
      ["docx", "Export .docx"],
    ]) {
      const target = join(folder, `large.${format}`);
      const floorTarget = join(folder, `floor.${format}`);
      writeFileSync(answer, JSON.stringify(target));
      const ours = [];
      const floor = [];
      for (let run = -1; run < runs; run++) {
        await app.click("//button[normalize-space()='Export Word']");
        const button = await app.find(`//button[normalize-space()='${item}']`);
        const before = fileIdentity(target);
        const from = performance.now();
        await app.clickFound(button);
        await replaced(target, before);
        const took = performance.now() - from;
        if (run < 0) continue; // warms the engine and loads the export's code
        ours.push(took);
        floor.push(rawWriteMs(readFileSync(target), floorTarget));
      }
      results[format] = { ours: median(ours), floor: median(floor), bytes: statSync(target).size };
    }
    return results;
  } finally {
    await app.close();
  }
}

/** The page's own time to build each file, beside serialising the HTML. */
async function inPage(runs, script, pictures) {
  const app = await startOnStartPage({ args: ["--script", script] });
  try {
    return await app.run(
      "return await window.runExportBenchmark(arguments[0], arguments[1]);",
      pictures,
      runs,
    );
  } finally {
    await app.close();
  }
}

export async function exportBenchmark(runs) {
  const out = scratchFolder("export");
  const { build } = await import(createRequire(join(root, "ui/package.json")).resolve("vite"));
  await build({
    configFile: false,
    root: join(root, "ui"),
    logLevel: "error",
    build: {
      outDir: join(out, "page"),
      emptyOutDir: true,
      lib: {
        entry: join(import.meta.dirname, "exportPage.ts"),
        formats: ["iife"],
        name: "exportBenchmark",
        fileName: () => "export-page.js",
      },
    },
  });
  const script = join(out, "page/export-page.js");
  // 820 × 820 pixels of noise, stored uncompressed: about 2 MB each.
  const pictures = [pngDataUrl(820, 820, { noise: true }), pngDataUrl(820, 820, { noise: true })];
  const clicks = await clickToDisk(runs, script, pictures, out);
  const page = await inPage(runs, script, pictures);
  startTable(
    `Word export of a note of ${(page.htmlBytes / 1e6).toFixed(2)} MB: ${runs} runs, medians`,
    ["what", "ours / floor", "floor"],
  );
  for (const format of ["doc", "docx"]) {
    const { ours, floor, bytes } = clicks[format];
    printRow([
      `.${format}: click to disk`,
      versus(ours, floor, "ms", 1),
      `raw write of its ${(bytes / 1e6).toFixed(2)} MB`,
    ]);
  }
  for (const format of ["doc", "docx"])
    printRow([
      `.${format}: built in the page`,
      versus(page[format], page.floor, "ms", 1),
      "serialising the note's HTML",
    ]);
}
