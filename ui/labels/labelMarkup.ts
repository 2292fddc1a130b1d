// The markup text of a label span, for when the selection cannot be wrapped as nodes. Every value
// and the content are escaped.
import { escapeHtml } from "../common/escapeHtml";
import type { Label } from "../workspace/record";
import { hexToRgba, tintAlpha } from "./colors";
import { nameOf } from "./labelRecords";
import { customSpanName, labelSpanAttributes, trimmedColor } from "./labelSpans";

const noBreakSpace = "\u00a0";

function spanMarkup(attributes: [string, string][], background: string, content: string): string {
  const style =
    `background:${background};color:#111;font-weight:500;border-radius:4px;padding:0 4px;` +
    "box-decoration-break:clone;-webkit-box-decoration-break:clone;";
  const written = [...attributes, ["style", style]]
    .map(([name, value]) => ` ${name}="${escapeHtml(value)}"`)
    .join("");
  return `<span${written}>${escapeHtml(content)}</span>${noBreakSpace}`;
}

/** A built-in label span holding the selected text, or the label's id when that is empty. */
export function builtinLabelMarkup(label: Label, selectedText: string): string {
  const id = String(label.id);
  return spanMarkup(
    labelSpanAttributes("builtin", id, nameOf(label)),
    hexToRgba(label.color, tintAlpha.builtinSpan),
    selectedText || id,
  );
}

/** A custom label span holding the selected text without surrounding blanks. */
export function customLabelMarkup(label: Label, selectedText: string): string {
  return spanMarkup(
    labelSpanAttributes("custom", String(label.id), customSpanName(label)),
    hexToRgba(trimmedColor(label), tintAlpha.customSpan),
    selectedText.trim(),
  );
}
