// The .docx package of the Word HTML, as WordprocessingML. Loaded the first time a .docx is made.
import { Document, LineRuleType, Packer, PageOrientation } from "docx";
import { bodyParagraphs } from "./bodyBlocks";
import { headerRows, legendHeader } from "./legendHeader";

// US Letter upright; margins 1.0 in top, 0.55 in sides, 0.7 in bottom, header and footer 0.35 in.
const page = {
  size: { width: 12240, height: 15840, orientation: PageOrientation.PORTRAIT },
  margin: { top: 1440, right: 792, bottom: 1008, left: 792, header: 504, footer: 504, gutter: 0 },
};

/** The Word HTML's title, legend and body as a WordprocessingML document. */
export async function wordHtmlToDocx(wordHtml: string): Promise<Uint8Array> {
  const html = new DOMParser().parseFromString(wordHtml, "text/html");
  const body = html.querySelector(".doc-body") ?? html.body;
  const title = html.querySelector(".doc-body > h1")?.textContent ?? html.title;
  const document = new Document({
    title,
    creator: "TessiVar Orvel",
    styles: {
      default: {
        document: {
          run: { font: "DM Sans", size: 24, color: "111111" },
          // 14 px after each paragraph; lines at least 1.85 × 12 pt apart, taller for pictures.
          paragraph: { spacing: { after: 210, line: 444, lineRule: LineRuleType.AT_LEAST } },
        },
        heading1: {
          run: { font: "DM Sans", size: 48, bold: true, color: "111111" },
          paragraph: { spacing: { before: 0, after: 240, line: 360 } },
        },
      },
    },
    sections: [
      {
        properties: { page },
        headers: { default: legendHeader(headerRows(html.querySelector("div.h1"))) },
        children: bodyParagraphs(body),
      },
    ],
  });
  return new Uint8Array(await Packer.toArrayBuffer(document));
}
