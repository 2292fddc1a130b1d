// Word export benchmark in the real window, for a note of 300 paragraphs, 200 label spans and two
// pictures of about 2 MB:
//   click to disk: from the click on "Export .doc" or "Export .docx" in the application (the save
//     dialog answered at once) to the exported file replaced on disk, interleaved run by run with
//     its floor, the raw write of the same bytes (write, fsync, rename);
//   in the page: building each file alone, beside serialising the note's HTML.
// The export code is bundled into a page script of the test executable.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/export.mjs [runs]
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { oneNoteWorkspace, seededHome } from "../e2e/seed.mjs";
import { sleep, startOnStartPage, startSession } from "../e2e/webdriver.mjs";
import { pngDataUrl } from "../e2e/fixtures/png.mjs";
import { rawWriteMs } from "./rawWrite.mjs";

const root = resolve(import.meta.dirname, "../..");
const runs = Number(process.argv[2] ?? 7);
const { build } = await import(createRequire(join(root, "ui/package.json")).resolve("vite"));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

/** The file's identity: a save that replaces it gives a new inode or a new change time. */
const identity = (path) => {
  try {
    const { ino, ctimeMs } = statSync(path);
    return `${ino}:${ctimeMs}`;
  } catch {
    return null;
  }
};

async function replaced(path, before, timeoutMs = 60000) {
  const from = performance.now();
  while (identity(path) === before) {
    if (performance.now() - from > timeoutMs) throw new Error(`${path} was not written`);
    await sleep(1);
  }
}

/** Click to disk for each format, each run followed by the raw write of the same bytes. */
async function clickToDisk(script, pictures, folder) {
  const home = seededHome(oneNoteWorkspace({ title: "Large note", bodyHtml: "<p></p>" }));
  const answer = join(folder, "save-answer.json");
  const app = await startSession({
    home: home.home,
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
        const before = identity(target);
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
    home.remove();
  }
}

/** The page's own time to build each file, beside serialising the HTML. */
async function inPage(script, pictures) {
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

const out = mkdtempSync(join(tmpdir(), "tessivar-export-bench-"));
try {
  await build({
    configFile: false,
    root: join(root, "ui"),
    logLevel: "error",
    build: {
      outDir: out,
      emptyOutDir: true,
      lib: {
        entry: join(root, "tests/benchmarks/exportPage.ts"),
        formats: ["iife"],
        name: "exportBenchmark",
        fileName: () => "export-page.js",
      },
    },
  });
  const script = join(out, "export-page.js");
  // 820 × 820 pixels of noise, stored uncompressed: about 2 MB each.
  const pictures = [pngDataUrl(820, 820, { noise: true }), pngDataUrl(820, 820, { noise: true })];
  const clicks = await clickToDisk(script, pictures, out);
  const page = await inPage(script, pictures);
  console.log(`note HTML: ${(page.htmlBytes / 1e6).toFixed(2)} MB, medians of ${runs} runs`);
  for (const format of ["doc", "docx"]) {
    const { ours, floor, bytes } = clicks[format];
    console.log(
      `.${format} click to disk: ${ms(ours)} (raw write of its ${(bytes / 1e6).toFixed(2)} MB: ` +
        `${ms(floor)}, ${(ours / floor).toFixed(1)}×)`,
    );
  }
  console.log(`in the page, floor (serialise the HTML): ${ms(page.floor)}`);
  console.log(`.doc:  ${ms(page.doc)}  (${(page.doc / page.floor).toFixed(1)}× the floor)`);
  console.log(
    `.docx: ${ms(page.docx)}  (${(page.docx / page.floor).toFixed(1)}× the floor; goal ≤ 10×)`,
  );
} finally {
  rmSync(out, { recursive: true, force: true });
}
