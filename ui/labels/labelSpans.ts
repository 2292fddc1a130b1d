// Label spans in the note body: their two forms, which label a span carries, and removal.
// Names and colours reach the span only through DOM properties.
import { defaultBuiltinLabels, type Label } from "../workspace/record";
import { hexToRgba, tintAlpha } from "./colors";
import { findCustomLabel, labelKey, nameOf, type LabelKind } from "./labelRecords";

export const labelSpanClass = "inline-tag-custom";
/** Spans of this older class are read, never written. */
export const olderLabelSpanClass = "inline-tag";
export const labelSpanSelector = `.${olderLabelSpanClass}, .${labelSpanClass}`;
export const customLabelFallbackName = "Custom label";

/** What the span functions read of the labels in force. */
export interface LabelsInForce {
  builtinLabelById: ReadonlyMap<string, Label>;
  customLabels: readonly Label[];
}

export interface LabelIdentity {
  key: string;
  name: string;
}

const formAttributes = {
  builtin: { id: "data-builtin-label", name: "data-label-name" },
  custom: { id: "data-custom-label", name: "data-custom-label-name" },
} as const;

/** The attributes of a label span of the kind, in the order the markup writes them. */
export function labelSpanAttributes(kind: LabelKind, id: string, name: string): [string, string][] {
  return [
    ["class", labelSpanClass],
    ["contenteditable", "false"],
    ["data-label-type", kind],
    [formAttributes[kind].id, id],
    [formAttributes[kind].name, name],
    ["title", `Label: ${name}`],
  ];
}

interface SpanLook {
  background: string;
  color: string;
  fontWeight: string;
}

/** Attributes as given, the other kind's removed; the look's inline styles set one by one. */
function giveSpanForm(
  element: HTMLElement,
  attributes: [string, string][],
  otherKind: LabelKind,
  look: SpanLook,
): void {
  element.removeAttribute(formAttributes[otherKind].id);
  element.removeAttribute(formAttributes[otherKind].name);
  for (const [name, value] of attributes) element.setAttribute(name, value);
  const { style } = element;
  style.setProperty("background", look.background);
  style.setProperty("color", look.color);
  style.setProperty("font-weight", look.fontWeight);
  style.setProperty("border-radius", "4px");
  style.setProperty("padding", "0 4px");
  style.setProperty("box-decoration-break", "clone");
  style.setProperty("-webkit-box-decoration-break", "clone");
}

export const trimmedColor = (label: Label) => String(label.color).trim();
/** A custom label needs an id and a colour to be applied. */
export const isApplicableCustomLabel = (label: Label | undefined): label is Label =>
  Boolean(label?.id) && Boolean(label?.color);
export const customSpanName = (label: Label) => nameOf(label) || customLabelFallbackName;

/** The label a built-in id names: the one in force, else the default of that id. */
export function builtinLabelFor(
  id: string,
  builtinLabelById: ReadonlyMap<string, Label>,
): Label | undefined {
  return builtinLabelById.get(id) ?? defaultBuiltinLabels.find((label) => label.id === id);
}

/** Gives the element the built-in form; its other attributes and inline styles stay. */
export function setBuiltinLabel(
  element: HTMLElement | null,
  id: string,
  builtinLabelById: ReadonlyMap<string, Label>,
): void {
  const label = builtinLabelFor(id, builtinLabelById);
  if (!element || !label) return;
  giveSpanForm(element, labelSpanAttributes("builtin", String(label.id), nameOf(label)), "custom", {
    background: hexToRgba(label.color, tintAlpha.builtinSpan),
    color: "#111",
    fontWeight: "500",
  });
}

/** Gives the element the custom form; its other attributes and inline styles stay. */
export function setCustomLabel(element: HTMLElement | null, label: Label | undefined): void {
  if (!element || !isApplicableCustomLabel(label)) return;
  giveSpanForm(element, labelSpanAttributes("custom", label.id, customSpanName(label)), "builtin", {
    background: hexToRgba(trimmedColor(label), tintAlpha.customSpan),
    color: "#111",
    fontWeight: "500",
  });
}

/** The span the toolbar writes for a custom label: no label type, the label's colour, weight 600. */
export function createToolbarCustomSpan(label: Label): HTMLSpanElement {
  const span = document.createElement("span");
  const attributes = labelSpanAttributes("custom", label.id, customSpanName(label));
  giveSpanForm(
    span,
    attributes.filter(([name]) => name !== "data-label-type"),
    "builtin",
    {
      background: hexToRgba(trimmedColor(label), tintAlpha.customSpan),
      color: trimmedColor(label),
      fontWeight: "600",
    },
  );
  return span;
}

/** The label key of the span and the name to show, or null for an element that is no label span. */
export function labelIdentity(
  element: Element | null,
  { builtinLabelById, customLabels }: LabelsInForce,
): LabelIdentity | null {
  if (!element) return null;
  const classes = element.classList;
  if (classes.contains(olderLabelSpanClass)) {
    for (const [id, label] of builtinLabelById) {
      if (classes.contains(id)) return { key: id, name: nameOf(label) || id };
    }
    return null;
  }
  if (!classes.contains(labelSpanClass)) return null;
  if (element.getAttribute("data-label-type") === "builtin") {
    const id = element.getAttribute("data-builtin-label") ?? "";
    const name =
      nameOf(builtinLabelById.get(id)) || element.getAttribute("data-label-name") || id || "Label";
    return { key: labelKey("builtin", id), name };
  }
  const id = element.getAttribute("data-custom-label") ?? "";
  const name =
    nameOf(findCustomLabel(customLabels, id)) ||
    element.getAttribute("data-custom-label-name") ||
    customLabelFallbackName;
  return { key: labelKey("custom", id || "unknown"), name };
}

/** Replaces the span by one text node of its whole text; inner markup does not survive. */
export function replaceSpanByText(span: Element): void {
  span.replaceWith(document.createTextNode(span.textContent ?? ""));
}
