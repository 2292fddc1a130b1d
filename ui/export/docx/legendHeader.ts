// The page header: "Label color guide" over a table of shaded cells, six to a row.
import {
  BorderStyle,
  Header,
  Paragraph,
  ShadingType,
  Table,
  TableCell,
  TableLayoutType,
  TableRow,
  TextRun,
  WidthType,
} from "docx";
import { cssColorToHex } from "./cssValues";

interface HeaderEntry {
  name: string;
  fill: string;
}

/** The page's width inside its margins, in twentieths of a point, shared by six columns. */
const columnWidth = Math.floor(10656 / 6);
/** 11 px text. */
const smallText = 17;
const noBorder = { style: BorderStyle.NONE, size: 0, color: "auto" };
// White rules part the shaded cells as the gaps between the guide's entries do (8 px and 6 px).
const gapRight = { style: BorderStyle.SINGLE, size: 48, color: "FFFFFF" };
const gapBelow = { style: BorderStyle.SINGLE, size: 36, color: "FFFFFF" };

/** The guide's rows as the Word HTML's header holds them. */
export function headerRows(header: Element | null): HeaderEntry[][] {
  if (!header) return [];
  return [...header.querySelectorAll("tr")].map((row) =>
    [...row.querySelectorAll<HTMLElement>("td > span")].map((entry) => ({
      name: entry.textContent ?? "",
      fill: cssColorToHex(entry.style.backgroundColor || entry.style.background) ?? "D7E2FD",
    })),
  );
}

function entryCell({ name, fill }: HeaderEntry): TableCell {
  return new TableCell({
    shading: { type: ShadingType.CLEAR, color: "auto", fill },
    margins: { top: 45, bottom: 45, left: 135, right: 135 },
    borders: { top: noBorder, left: noBorder, right: gapRight, bottom: gapBelow },
    width: { size: columnWidth, type: WidthType.DXA },
    children: [
      new Paragraph({
        spacing: { before: 0, after: 0, line: 240 },
        children: [new TextRun({ text: name, size: smallText, color: "111111" })],
      }),
    ],
  });
}

/** An unshaded cell that keeps a short last row on the six-column grid. */
const emptyCell = () =>
  new TableCell({
    borders: { top: noBorder, left: noBorder, right: noBorder, bottom: noBorder },
    width: { size: columnWidth, type: WidthType.DXA },
    children: [new Paragraph({ spacing: { before: 0, after: 0, line: 240 }, children: [] })],
  });

const rowCells = (row: HeaderEntry[]) => [
  ...row.map(entryCell),
  ...Array.from({ length: Math.max(0, 6 - row.length) }, emptyCell),
];

export function legendHeader(rows: HeaderEntry[][]): Header {
  const title = new Paragraph({
    spacing: { before: 0, after: 90, line: 240 },
    children: [
      new TextRun({ text: "Label color guide", size: smallText, bold: true, color: "333333" }),
    ],
  });
  const filled = rows.filter((row) => row.length > 0);
  if (filled.length === 0) return new Header({ children: [title] });
  const table = new Table({
    layout: TableLayoutType.FIXED,
    columnWidths: Array<number>(6).fill(columnWidth),
    width: { size: columnWidth * 6, type: WidthType.DXA },
    borders: {
      top: noBorder,
      bottom: noBorder,
      left: noBorder,
      right: noBorder,
      insideHorizontal: noBorder,
      insideVertical: noBorder,
    },
    rows: filled.map((row) => new TableRow({ children: rowCells(row) })),
  });
  // A header, like a cell, ends with a paragraph.
  const end = new Paragraph({ spacing: { before: 0, after: 0, line: 240 }, children: [] });
  return new Header({ children: [title, table, end] });
}
