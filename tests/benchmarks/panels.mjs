// The panels in the real window, each against its floor: the research panel (a lookup, and "Full
// judgment text" of 5 MB in paragraphs and in one line), the side PDF panel and the Word export.
// Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/panels.mjs [runs] [research|pdf|export…]
// All three without names; 3 runs unless told.
import { exportBenchmark } from "./panels/export.mjs";
import { pdfBenchmark } from "./panels/pdf.mjs";
import { researchBenchmark } from "./panels/research.mjs";

const benchmarks = { research: researchBenchmark, pdf: pdfBenchmark, export: exportBenchmark };
const args = process.argv.slice(2);
const runs = /^\d+$/.test(args[0] ?? "") ? Number(args.shift()) : 3;
const unknown = args.filter((name) => !(name in benchmarks));
if (unknown.length > 0)
  throw new Error(
    `unknown panel ${unknown.join(", ")}; the panels are ${Object.keys(benchmarks).join(", ")}`,
  );
for (const name of args.length > 0 ? args : Object.keys(benchmarks)) await benchmarks[name](runs);
