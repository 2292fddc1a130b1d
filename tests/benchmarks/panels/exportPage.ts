// Bundled into one page script for the export benchmark: builds a large note and times the export
// in the page; the same note is put into the application's editor for the click to the file.
import { buildExportFile } from "../../../ui/export/exportNoteToWord";
import { builtinSpan, customSpan, exportLabels, imageBox, note } from "../../ui/export/fixtures";
import { median } from "../lib/stats.mjs";

/** 300 paragraphs, 200 of them holding a label span, and the two pictures. */
function largeBody(pictures: string[]): string {
  const paragraphs = Array.from({ length: 300 }, (_, at) => {
    const words = `Paragraph ${at} sets out the facts and the <b>reasoning</b> of the court at length.`;
    if (at >= 200) return `<p>${words}</p>`;
    const span =
      at % 2 === 0 ? builtinSpan("rule", `rule ${at}`) : customSpan("lbl-client", `claim ${at}`);
    return `<p>${words} ${span} and more.</p>`;
  });
  pictures.forEach((picture, at) =>
    paragraphs.splice(100 * (at + 1), 0, imageBox(`img-${at}`, picture)),
  );
  return paragraphs.join("");
}

async function timed(runs: number, work: () => unknown): Promise<number> {
  const times: number[] = [];
  for (let run = 0; run < runs; run++) {
    const start = performance.now();
    await work();
    times.push(performance.now() - start);
  }
  return median(times);
}

/** Median milliseconds of the floor (serialising the editor's HTML), .doc and .docx. */
async function runExportBenchmark(pictures: string[], runs: number) {
  const body = largeBody(pictures);
  const editor = document.createElement("div");
  editor.innerHTML = body;
  const inputs = {
    ...exportLabels([{ id: "lbl-client", name: "Client", color: "#7c3aed" }]),
    note: note("Large note", body),
    bodyNodes: Array.from(editor.childNodes),
  };
  const shown = inputs.note;
  const floor = await timed(runs, () => editor.innerHTML);
  const exportFrom = (format: "doc" | "docx") => () => buildExportFile(format, shown, inputs);
  await exportFrom("docx")(); // warms the engine
  return {
    htmlBytes: body.length,
    floor,
    doc: await timed(runs, exportFrom("doc")),
    docx: await timed(runs, exportFrom("docx")),
  };
}

Object.assign(window, { runExportBenchmark, exportBenchmarkBody: largeBody });
