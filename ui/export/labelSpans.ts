// Inline styles that carry label tints and link looks into the exported document.
import { accentColor } from "../labels/colors";
import { findCustomLabel } from "../labels/labelRecords";
import { labelSpanSelector } from "../labels/labelSpans";
import { usableColor, type ExportLabels } from "./labels";
import { mixTowardsWhite } from "./mixTowardsWhite";

/** Classes of the older span form that name a built-in label, in the order they are tried. */
const olderLabelClasses = ["rule", "issue", "fact", "holding", "hypothesis"];

/** The colour a label span is exported in: its built-in label, custom label, older class, or the accent. */
export function labelSpanColor(span: Element, labels: ExportLabels): string {
  const builtinId = span.getAttribute("data-builtin-label");
  const builtin = builtinId ? usableColor(labels.builtinLabelById.get(builtinId)) : undefined;
  if (builtin) return builtin;

  const customId = span.getAttribute("data-custom-label");
  if (customId !== null) {
    const custom = usableColor(findCustomLabel(labels.customLabels, customId));
    if (custom) return custom;
  }

  for (const name of olderLabelClasses) {
    if (!span.classList.contains(name)) continue;
    const older = usableColor(labels.builtinLabelById.get(name));
    if (older) return older;
  }
  return accentColor;
}

function setStyles(element: HTMLElement, properties: Record<string, string>): void {
  // The tint is stored as the `background` shorthand; the new colour replaces it whole.
  if ("background-color" in properties) element.style.removeProperty("background");
  for (const [name, value] of Object.entries(properties)) element.style.setProperty(name, value);
}

/** Restyles every label span (nested ones too) and every link in the container, in place. */
export function restyleForExport(container: ParentNode, labels: ExportLabels): void {
  for (const span of container.querySelectorAll<HTMLElement>(labelSpanSelector)) {
    setStyles(span, {
      "background-color": mixTowardsWhite(labelSpanColor(span, labels)),
      color: "#111",
      "border-radius": "4px",
      padding: "0 4px",
      "font-size": "12px",
      "font-weight": "500",
      "font-style": "normal",
      "box-decoration-break": "clone",
      "-webkit-box-decoration-break": "clone",
    });
  }
  for (const link of container.querySelectorAll<HTMLElement>(".inline-link")) {
    setStyles(link, {
      display: "inline",
      "background-color": "#dedede",
      color: "#212121",
      "border-radius": "4px",
      padding: "0 4px",
      "text-decoration": "none",
      "font-weight": "500",
      "font-style": "normal",
    });
  }
}
