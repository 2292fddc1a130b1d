// The benchmarks' tables, in Markdown, with the ratio of ours to the floor in each cell.
import { loadavg } from "node:os";
import { ratio } from "./stats.mjs";

/** "440 / 303 ms (1.45×)": ours, the floor and their ratio. */
export const versus = (ours, floor, unit = "ms", digits = 0) =>
  `${format(ours, digits)} / ${format(floor, digits)} ${unit} (${ratio(ours, floor)})`;

/** A figure with its unit, or "-" when there is none. */
export const figure = (value, unit = "ms", digits = 0) =>
  Number.isFinite(value) ? `${format(value, digits)} ${unit}` : "-";

const format = (value, digits) =>
  Number.isFinite(value)
    ? value.toLocaleString("en", { minimumFractionDigits: digits, maximumFractionDigits: digits })
    : "-";

/** Prints a line saying what was measured, with the machine's load, then the table's header. */
export function startTable(title, columns) {
  const load = loadavg()
    .map((value) => value.toFixed(1))
    .join(", ");
  console.log(`${title}; load average ${load}`);
  console.log(`| ${columns.join(" | ")} |`);
  console.log(`|${columns.map(() => "---").join("|")}|`);
}

/** Prints one row as soon as it is measured. */
export const printRow = (cells) => console.log(`| ${cells.join(" | ")} |`);
