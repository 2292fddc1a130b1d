import { describe, expect, it } from "vitest";
import { sanitiseFileName } from "../../../ui/export/fileName";
import { labelSpanColor, restyleForExport } from "../../../ui/export/labelSpans";
import { legendEntries, legendRows, legendRowsHtml } from "../../../ui/export/legend";
import { mixTowardsWhite } from "../../../ui/export/mixTowardsWhite";
import { exportContainer } from "../../../ui/export/noteHtml";
import { buildExportFile } from "../../../ui/export/exportNoteToWord";
import { buildWordHtml } from "../../../ui/export/wordHtml";
import { builtinSpan, customSpan, exportLabels, imageBox, link, note } from "./fixtures";
import { pngDataUrl } from "../../e2e/fixtures/png.mjs";

const parse = (html: string) => {
  const template = document.createElement("template");
  template.innerHTML = html;
  return template.content;
};

describe("sanitiseFileName", () => {
  it.each([
    ["Smith v. Jones (2020) ", "Smith v Jones 2020"],
    ["", "note"],
    [undefined, "note"],
    ["?!… ()", "note"],
    ["Ωμέγα 判例", "note"],
    ["  Café   au lait  ", "Caf au lait"],
    ["C-311/18_final-draft", "C-31118_final-draft"],
  ])("%j gives %j", (title, name) => {
    expect(sanitiseFileName(title)).toBe(name);
  });

  it("uses the given fallback", () => {
    expect(sanitiseFileName("§§", "export")).toBe("export");
  });
});

describe("colours", () => {
  it.each([
    ["#1e6b1e", "rgb(206,222,206)"],
    ["#1a5098", "rgb(205,217,232)"],
    ["#b45309", "rgb(239,217,201)"],
    ["#4a7af5", "rgb(215,226,253)"],
    // 30 and 80 land exactly on halves (205.5, 216.5), which round up.
    ["#1e1e1e", "rgb(206,206,206)"],
    ["#505050", "rgb(217,217,217)"],
    ["red", "rgb(215,226,253)"],
    [undefined, "rgb(215,226,253)"],
  ])("mixTowardsWhite(%j) is %s", (color, mixed) => {
    expect(mixTowardsWhite(color)).toBe(mixed);
  });
});

describe("label span colours", () => {
  const labels = exportLabels(
    [{ id: "lbl-a", name: "Holding", color: "#b45309" }, "not a label"],
    [
      { id: "rule", name: "Rule", color: "#1e6b1e" },
      { id: "fact", name: "Fact", color: "#1a5098" },
    ],
  );
  const colourOf = (html: string) =>
    mixTowardsWhite(labelSpanColor(parse(html).firstElementChild!, labels));

  it.each([
    ["a built-in label in force", builtinSpan("rule", "x"), "rgb(206,222,206)"],
    ["a built-in label no longer in force", builtinSpan("hypothesis", "x"), "rgb(215,226,253)"],
    ["a custom label, in its current colour", customSpan("lbl-a", "x"), "rgb(239,217,201)"],
    ["a deleted custom label", customSpan("lbl-gone", "x"), "rgb(215,226,253)"],
    ["the older form", '<span class="inline-tag fact">x</span>', "rgb(205,217,232)"],
    ["the older form of no label", '<span class="inline-tag issue">x</span>', "rgb(215,226,253)"],
    [
      "an unknown built-in with an older class",
      '<span class="inline-tag-custom rule" data-builtin-label="gone">x</span>',
      "rgb(206,222,206)",
    ],
  ])("%s", (_, html, mixed) => {
    expect(colourOf(html)).toBe(mixed);
  });

  it("restyles nested spans and links in place, keeping other attributes and styles", () => {
    const container = parse(
      `<p>${builtinSpan("rule", `outer ${customSpan("lbl-a", "inner")}`)}</p>` +
        `<p>${link("https://eur-lex.europa.eu/", "EUR-Lex").replace('class="inline-link"', 'class="inline-link" style="margin-left: 3px"')}</p>`,
    );
    restyleForExport(container, labels);
    const [outer, inner] = container.querySelectorAll<HTMLElement>(".inline-tag-custom");
    expect(outer.style.backgroundColor).toBe("rgb(206, 222, 206)");
    expect(inner.style.backgroundColor).toBe("rgb(239, 217, 201)");
    for (const span of [outer, inner]) {
      expect(span.style.color).toBe("rgb(17, 17, 17)");
      expect(span.style.fontSize).toBe("12px");
      expect(span.style.fontWeight).toBe("500");
      expect(span.style.fontStyle).toBe("normal");
      expect(span.style.borderRadius).toBe("4px");
      expect(span.style.padding).toBe("0px 4px");
    }
    expect(outer.title).toBe("Label: rule");
    const anchor = container.querySelector<HTMLElement>(".inline-link")!;
    expect(anchor.getAttribute("href")).toBe("https://eur-lex.europa.eu/");
    expect(anchor.style.marginLeft).toBe("3px");
    expect(anchor.style.display).toBe("inline");
    expect(anchor.style.backgroundColor).toBe("rgb(222, 222, 222)");
    expect(anchor.style.color).toBe("rgb(33, 33, 33)");
    expect(anchor.style.textDecoration).toBe("none");
  });
});

describe("the legend", () => {
  const named = (count: number) =>
    Array.from({ length: count }, (_, at) => ({
      id: `lbl-${at}`,
      name: `L${at}`,
      color: "#1e6b1e",
    }));

  it("lists built-in then custom labels, six to a row, without blank names", () => {
    const entries = legendEntries(
      exportLabels([...named(5), { id: "lbl-blank", name: "  ", color: "#000000" }]),
    );
    expect(entries.map((entry) => entry.name)).toEqual([
      "Rule",
      "Fact",
      "Hypothesis",
      "L0",
      "L1",
      "L2",
      "L3",
      "L4",
    ]);
    expect(legendRows(entries).map((row) => row.length)).toEqual([6, 2]);
    expect(entries[1]).toEqual({ name: "Fact", color: "rgb(205,217,232)" });
  });

  it("writes rows and cells with nothing between them, names escaped", () => {
    const html = legendRowsHtml([{ name: 'A & "B" <c>', color: "rgb(1,2,3)" }]);
    expect(html).toBe(
      '<tr><td style="padding:0 8px 6px 0;vertical-align:top;"><span style="background:rgb(1,2,3);' +
        "color:#111;border-radius:5px;padding:3px 9px;display:inline-block;font-size:11px;" +
        'line-height:1.25;white-space:nowrap;">A &amp; &quot;B&quot; &lt;c&gt;</span></td></tr>',
    );
  });
});

describe("the Word HTML", () => {
  it("is laid out exactly, beginning with a line end and without document type", () => {
    const html = buildWordHtml({
      title: "R & D",
      noteHtml: "<p>Body</p>",
      legend: [{ name: "Rule", color: "rgb(206,222,206)" }],
    });
    expect(html).toBe(`
<html>
  <head>
    <meta charset="utf-8">
    <title>R &amp; D</title>
    <style>
      @page Section1 { size: 8.5in 11in; margin: 1.0in 0.55in 0.7in 0.55in; mso-header-margin: 0.35in; mso-footer-margin: 0.35in; mso-header: h1; }
      div.WordSection1 { page: Section1; }
      div.h1 { mso-element: header; }
      body{font-family:DM Sans,system-ui,sans-serif;padding:0;color:#111;line-height:1.85}
      img{max-width:100%;height:auto}
      p{margin:0 0 14px}
      .note-image-wrap{display:block;width:auto !important;height:auto !important;min-width:0;min-height:0;border:none !important;resize:none !important;overflow:visible;margin:8px 0}
      .note-image-wrap img{max-width:100%;width:auto;height:auto;object-fit:contain}
      .inline-link{display:inline-flex;align-items:center;gap:4px;border-radius:4px;padding:0 4px;color:#212121;background:#dedede;text-decoration:none;font-weight:500}
      .inline-link-icon{font-size:11px;line-height:1;opacity:.85}
      .doc-legend-title{font-size:11px;font-weight:600;margin:0 0 6px;color:#333}
      .doc-body{padding:0}
    </style>
  </head>
  <body>
    <div class="h1">
      <div class="doc-legend-title">Label color guide</div>
      <table cellpadding="0" cellspacing="0" border="0" style="border-collapse:collapse;width:100%;table-layout:auto;">${legendRowsHtml([{ name: "Rule", color: "rgb(206,222,206)" }])}</table>
    </div>
    <div class="WordSection1">
      <div class="doc-body">
        <h1>R &amp; D</h1>
        <p>Body</p>
      </div>
    </div>
  </body>
</html>
`);
  });

  it('titles an untitled note "Note"', () => {
    const html = buildWordHtml({ title: "", noteHtml: "", legend: [] });
    expect(html).toContain("<title>Note</title>");
    expect(html).toContain("<h1>Note</h1>");
  });

  it.each([
    ["the editor's content", "<p>live</p>", "<p>stored</p>", "<p>live</p>"],
    ["the stored body when the editor is empty", "", "<p>stored</p>", "<p>stored</p>"],
    ["the stored body without an editor", null, "<p>stored</p>", "<p>stored</p>"],
    ["an empty paragraph when both are empty", "", "", "<p></p>"],
  ])("exports %s, leaving the editor as it was", (_, editorHtml, bodyHtml, exported) => {
    const editor = editorHtml === null ? null : document.createElement("div");
    if (editor) editor.innerHTML = `${editorHtml}`;
    const copy = exportContainer(editor && Array.from(editor.childNodes), bodyHtml);
    restyleForExport(copy, exportLabels());
    expect(copy.innerHTML).toBe(exported);
    expect(copy.ownerDocument).not.toBe(document);
    if (editor) expect(editor.innerHTML).toBe(editorHtml);
  });

  it("keeps typed equals signs and pasted images inline in the .doc bytes, without byte-order mark", async () => {
    const picture = pngDataUrl(2, 1);
    const { bytes } = await buildExportFile(
      "doc",
      note("Tax", `<p>a = b</p>${imageBox("img-1", picture)}`),
      { ...exportLabels(), note: undefined, bodyNodes: null },
    );
    expect([...bytes.slice(0, 3)]).not.toEqual([0xef, 0xbb, 0xbf]);
    const text = new TextDecoder().decode(bytes);
    expect(text.startsWith("\n<html>")).toBe(true);
    expect(text).toContain("<p>a = b</p>");
    expect(text).toContain(`src="${picture}"`);
  });
});
