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
import { legendEntriesPerRow, legendRows, type LegendEntry } from "../legend";
import { cssColorToHex } from "./cssValues";

/** The page's width inside its margins, in twentieths of a point, shared by six columns. */
const columnWidth = Math.floor(10656 / legendEntriesPerRow);
/** 11 px text. */
const smallText = 17;
const noBorder = { style: BorderStyle.NONE, size: 0, color: "auto" };
// White rules part the shaded cells as the gaps between the guide's entries do (8 px and 6 px).
const gapRight = { style: BorderStyle.SINGLE, size: 48, color: "FFFFFF" };
const gapBelow = { style: BorderStyle.SINGLE, size: 36, color: "FFFFFF" };

function entryCell({ name, color }: LegendEntry): TableCell {
  return new TableCell({
    shading: { type: ShadingType.CLEAR, color: "auto", fill: cssColorToHex(color) ?? "D7E2FD" },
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

const rowCells = (row: LegendEntry[]) => [
  ...row.map(entryCell),
  ...Array.from({ length: legendEntriesPerRow - row.length }, emptyCell),
];

export function legendHeader(legend: readonly LegendEntry[]): Header {
  const title = new Paragraph({
    spacing: { before: 0, after: 90, line: 240 },
    children: [
      new TextRun({ text: "Label color guide", size: smallText, bold: true, color: "333333" }),
    ],
  });
  const rows = legendRows(legend);
  if (rows.length === 0) return new Header({ children: [title] });
  const table = new Table({
    layout: TableLayoutType.FIXED,
    columnWidths: Array<number>(legendEntriesPerRow).fill(columnWidth),
    width: { size: columnWidth * legendEntriesPerRow, type: WidthType.DXA },
    borders: {
      top: noBorder,
      bottom: noBorder,
      left: noBorder,
      right: noBorder,
      insideHorizontal: noBorder,
      insideVertical: noBorder,
    },
    rows: rows.map((row) => new TableRow({ children: rowCells(row) })),
  });
  // A header, like a cell, ends with a paragraph.
  const end = new Paragraph({ spacing: { before: 0, after: 0, line: 240 }, children: [] });
  return new Header({ children: [title, table, end] });
}
