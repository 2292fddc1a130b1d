import mammoth from "mammoth";
import { beforeAll, describe, expect, it } from "vitest";
import { buildExportFile } from "../../../ui/export/exportNoteToWord";
import { libreOfficeText, packageEntries, xmlProblem } from "./readBack";
import { builtinSpan, customSpan, exportLabels, imageBox, link, note } from "./fixtures";
import { pngDataUrl } from "../../e2e/fixtures/png.mjs";

const widePicture = pngDataUrl(1600, 800);
const body =
  `<p>Opening with <b>bold</b>, <i>italic</i> and <u>underlined</u> words.</p>` +
  `<p>Line one<br>\u200bline two = 2</p>` +
  `<p>${builtinSpan("rule", "a labelled rule")} and ${customSpan("lbl-client", "a client claim")}.</p>` +
  `<p>${customSpan("lbl-deleted", "an orphan")} and ${builtinSpan("gone", "an unknown built-in")}</p>` +
  `<p>See ${link("https://eur-lex.europa.eu/legal-content/EN/ALL/?uri=CELEX:62018CJ0311", "Schrems II")} now.</p>` +
  imageBox("img-1", widePicture) +
  `<p>Between the pictures</p>` +
  imageBox("img-2", pngDataUrl(40, 30)) +
  imageBox("img-3", "data:image/png;base64,@@not-base64@@") +
  `<p><marquee>Unknown <blink>markup</blink> keeps its text</marquee></p>` +
  `<p><a href="javascript:alert(1)">not a hyperlink</a></p>`;

const labels = exportLabels([
  { id: "lbl-client", name: "Client", color: "#7c3aed" },
  { id: "lbl-a", name: "Appeal", color: "#1e6b1e" },
  { id: "lbl-b", name: "Burden", color: "#1e6b1e" },
  { id: "lbl-c", name: "Costs", color: "#1e6b1e" },
]);
const inputs = { ...labels, note: undefined, bodyNodes: null };

describe("the .docx file", () => {
  let bytes: Uint8Array;
  let entries: Map<string, string>;
  beforeAll(async () => {
    const file = await buildExportFile("docx", note("Smith v. Jones (2020)", body), inputs);
    expect(file.name).toBe("Smith v Jones 2020.docx");
    expect(file.type).toBe(
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    );
    bytes = file.bytes;
    entries = await packageEntries(bytes);
  });

  it("is a package of well-formed XML parts with a WordprocessingML main document", () => {
    expect([...entries.keys()]).toEqual(
      expect.arrayContaining([
        "[Content_Types].xml",
        "_rels/.rels",
        "word/document.xml",
        "word/header1.xml",
      ]),
    );
    for (const [name, text] of entries) expect(xmlProblem(text), name).toBeNull();
    const document = entries.get("word/document.xml")!;
    expect(document).not.toContain("altChunk");
    expect(document).toMatch(/<w:pgSz w:w="12240" w:h="15840" w:orient="portrait"\/>/);
    expect(document).toMatch(
      /<w:pgMar w:top="1440" w:right="792" w:bottom="1008" w:left="792" w:header="504" w:footer="504" w:gutter="0"\/>/,
    );
  });

  it("shades label runs in their mixed colours with dark text, and links in grey", () => {
    const document = entries.get("word/document.xml")!;
    const shadingOf = (text: string) => {
      const run = document.split("</w:r>").find((part) => part.includes(`>${text}</w:t>`));
      return {
        fill: /w:fill="([0-9A-F]{6})"/.exec(run ?? "")?.[1],
        color: /<w:color w:val="([0-9A-F]{6})"/.exec(run ?? "")?.[1],
      };
    };
    expect(shadingOf("a labelled rule")).toEqual({ fill: "CEDECE", color: "111111" });
    expect(shadingOf("a client claim")).toEqual({ fill: "E2D4FB", color: "111111" });
    expect(shadingOf("an orphan")).toEqual({ fill: "D7E2FD", color: "111111" });
    expect(shadingOf("an unknown built-in")).toEqual({ fill: "D7E2FD", color: "111111" });
    expect(shadingOf("Schrems II ")).toEqual({ fill: "DEDEDE", color: "212121" });
  });

  it("holds the colour guide in the page header, six entries to a row", () => {
    const header = entries.get("word/header1.xml")!;
    expect(header).toContain("Label color guide");
    const rows = header.split("<w:tr>").slice(1);
    const shadedCells = (row: string) => (row.match(/<w:shd /g) ?? []).length;
    expect(rows.map(shadedCells)).toEqual([6, 1]);
    const guide: [string, string][] = [
      ["Rule", "CEDECE"],
      ["Fact", "CDD9E8"],
      ["Hypothesis", "EFD9C9"],
      ["Client", "E2D4FB"],
    ];
    for (const [name, fill] of guide)
      expect(rows[0]).toMatch(new RegExp(`w:fill="${fill}"[\\s\\S]*?>${name}</w:t>`));
    expect(rows[1]).toContain(">Costs</w:t>");
  });

  it("reads back in mammoth with title, formatting, hyperlink and both pictures", async () => {
    const { value: html } = await mammoth.convertToHtml({ buffer: Buffer.from(bytes) });
    expect(html).toContain("<h1>Smith v. Jones (2020)</h1>");
    expect(html).toContain("<strong>bold</strong>");
    expect(html).toContain("<em>italic</em>");
    expect(html).toMatch(/Line one<br \/>line two = 2/);
    expect(html).toContain(
      '<a href="https://eur-lex.europa.eu/legal-content/EN/ALL/?uri=CELEX:62018CJ0311">',
    );
    expect(html).toContain("Unknown markup keeps its text");
    expect(html).toContain("not a hyperlink");
    expect(html).not.toContain("javascript:");
    expect(html.match(/<img [^>]*src="data:image\/png;base64,/g)).toHaveLength(2);
    expect(html).toContain(`src="${widePicture}"`);
    const { value: underlined } = await mammoth.convertToHtml(
      { buffer: Buffer.from(bytes) },
      { styleMap: ["u => u"] },
    );
    expect(underlined).toContain("<u>underlined</u>");
  });

  it("embeds pictures at their natural proportions within the page width", () => {
    const document = entries.get("word/document.xml")!;
    const sizes = [...document.matchAll(/<wp:extent cx="(\d+)" cy="(\d+)"\/>/g)].map(
      ([, cx, cy]) => [Math.round(Number(cx) / 9525), Math.round(Number(cy) / 9525)],
    );
    expect(sizes).toEqual([
      [710, 355],
      [40, 30],
    ]);
  });

  it("opens in LibreOffice with the note's text", () => {
    const text = libreOfficeText(bytes, "export.docx");
    expect(text).toContain("Smith v. Jones (2020)");
    expect(text).toContain("Opening with bold, italic and underlined words.");
    expect(text).toContain("a labelled rule and a client claim.");
    expect(text).toContain("Schrems II");
  }, 120_000);
});

describe("the .doc file", () => {
  it("opens in LibreOffice as HTML with the note's text", async () => {
    const file = await buildExportFile("doc", note("", body), inputs);
    expect(file.name).toBe("note.doc");
    expect(file.type).toBe("application/msword;charset=utf-8");
    const text = libreOfficeText(file.bytes, "export.doc", "HTML (StarWriter)");
    expect(text).toContain("Note");
    expect(text).toContain("Opening with bold, italic and underlined words.");
    expect(text).toContain("line two = 2");
    expect(text).toContain("Label color guide");
  }, 120_000);
});
