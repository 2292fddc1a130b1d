// Word export benchmark in the real window: a note of 300 paragraphs, 200 label spans and two
// pictures of about 2 MB, exported as .doc and .docx, beside the time to serialise the note's HTML
// alone (the floor). The export code is bundled into a page script of the test executable.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/export.mjs [runs]
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { startOnStartPage } from "../e2e/webdriver.mjs";
import { pngDataUrl } from "../e2e/fixtures/png.mjs";

const root = resolve(import.meta.dirname, "../..");
const runs = Number(process.argv[2] ?? 7);
const { build } = await import(createRequire(join(root, "ui/package.json")).resolve("vite"));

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
  const app = await startOnStartPage({ args: ["--script", join(out, "export-page.js")] });
  try {
    // 820 × 820 pixels of noise, stored uncompressed: about 2 MB each.
    const pictures = [pngDataUrl(820, 820, { noise: true }), pngDataUrl(820, 820, { noise: true })];
    const result = await app.run(
      "return await window.runExportBenchmark(arguments[0], arguments[1]);",
      pictures,
      runs,
    );
    const ms = (value) => `${value.toFixed(1)} ms`;
    console.log(`note HTML: ${(result.htmlBytes / 1e6).toFixed(2)} MB, median of ${runs} runs`);
    console.log(`floor (serialise the HTML): ${ms(result.floor)}`);
    console.log(`.doc:  ${ms(result.doc)}  (${(result.doc / result.floor).toFixed(1)}× the floor)`);
    console.log(
      `.docx: ${ms(result.docx)}  (${(result.docx / result.floor).toFixed(1)}× the floor; goal ≤ 10×)`,
    );
  } finally {
    await app.close();
  }
} finally {
  rmSync(out, { recursive: true, force: true });
}
