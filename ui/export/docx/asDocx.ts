// The .docx package of an export, as WordprocessingML. Loaded the first time a .docx is made.
import {
  Document,
  HeadingLevel,
  LineRuleType,
  Packer,
  PageOrientation,
  Paragraph,
  TextRun,
} from "docx";
import type { LegendEntry } from "../legend";
import { bodyParagraphs } from "./bodyBlocks";
import { PictureStore } from "./images";
import { legendHeader } from "./legendHeader";

// US Letter upright; margins 1.0 in top, 0.55 in sides, 0.7 in bottom, header and footer 0.35 in.
const page = {
  size: { width: 12240, height: 15840, orientation: PageOrientation.PORTRAIT },
  margin: { top: 1440, right: 792, bottom: 1008, left: 792, header: 504, footer: 504, gutter: 0 },
};

export interface DocxParts {
  /** The heading, as text. */
  title: string;
  /** The restyled note body that the Word HTML carries as well. */
  body: ParentNode;
  legend: readonly LegendEntry[];
}

/** The title as a heading, the body and the colour guide in the page header. */
export async function exportToDocx({ title, body, legend }: DocxParts): Promise<Uint8Array> {
  const pictures = new PictureStore();
  const heading = new Paragraph({
    heading: HeadingLevel.HEADING_1,
    children: [new TextRun(title)],
  });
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
        headers: { default: legendHeader(legend) },
        children: [heading, ...bodyParagraphs(body, pictures)],
      },
    ],
  });
  return pictures.restore(new Uint8Array(await Packer.toArrayBuffer(document)));
}
