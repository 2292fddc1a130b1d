// The label colour guide in the exported document's page header.
import { escapeHtml } from "../common/escapeHtml";
import { nameOf } from "../labels/labelRecords";
import type { ExportLabels } from "./labels";
import { mixTowardsWhite } from "./mixTowardsWhite";

export interface LegendEntry {
  name: string;
  /** The mixed colour, "rgb(r,g,b)". */
  color: string;
}

export const legendEntriesPerRow = 6;

/** Every label in force, built-in ones first; labels with a blank name are left out. */
export function legendEntries(labels: ExportLabels): LegendEntry[] {
  return [...labels.effectiveBuiltinLabels, ...labels.customLabels].flatMap((label) => {
    const name = nameOf(label).trim();
    return name === "" ? [] : [{ name, color: mixTowardsWhite(label.color) }];
  });
}

/** The entries six to a row, the last row holding the rest. */
export function legendRows(entries: readonly LegendEntry[]): LegendEntry[][] {
  const rows: LegendEntry[][] = [];
  for (let at = 0; at < entries.length; at += legendEntriesPerRow)
    rows.push(entries.slice(at, at + legendEntriesPerRow));
  return rows;
}

const legendCell = ({ name, color }: LegendEntry) =>
  '<td style="padding:0 8px 6px 0;vertical-align:top;">' +
  `<span style="background:${color};color:#111;border-radius:5px;padding:3px 9px;display:inline-block;font-size:11px;line-height:1.25;white-space:nowrap;">` +
  `${escapeHtml(name)}</span></td>`;

/** The rows as table markup, with nothing between rows and cells. */
export function legendRowsHtml(entries: readonly LegendEntry[]): string {
  return legendRows(entries)
    .map((row) => `<tr>${row.map(legendCell).join("")}</tr>`)
    .join("");
}
