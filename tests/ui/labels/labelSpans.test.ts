import { describe, expect, it } from "vitest";
import {
  createToolbarCustomSpan,
  labelIdentity,
  replaceSpanByText,
  setBuiltinLabel,
  setCustomLabel,
  type LabelsInForce,
} from "../../../ui/labels/labelSpans";
import { labelsById } from "../../../ui/workspace/derived";
import type { Label } from "../../../ui/workspace/record";

const ratio: Label = { id: "lbl-1", name: "Ratio", color: " #123456 " };
const inForce: LabelsInForce = {
  builtinLabelById: labelsById([
    { id: "rule", name: "Principle", color: "#1e6b1e" },
    { id: "fact", name: "", color: "#1a5098" },
  ]),
  customLabels: [ratio, { id: "lbl-1", name: "Shadowed", color: "#000000" }],
};

function element(html: string): HTMLElement {
  const holder = document.createElement("div");
  holder.innerHTML = html;
  return holder.firstElementChild as HTMLElement;
}

const attributes = (span: Element) =>
  Object.fromEntries(
    [...span.attributes].filter((a) => a.name !== "style").map((a) => [a.name, a.value]),
  );

describe("which label a span carries", () => {
  it.each([
    [
      '<span class="inline-tag-custom" data-label-type="builtin" data-builtin-label="rule" data-label-name="Rule">',
      { key: "rule", name: "Principle" },
    ],
    [
      '<span class="inline-tag-custom" data-label-type="builtin" data-builtin-label="fact" data-label-name="Fact">',
      { key: "fact", name: "Fact" },
    ],
    [
      '<span class="inline-tag-custom" data-label-type="builtin" data-builtin-label="gone" data-label-name="Old">',
      { key: "gone", name: "Old" },
    ],
    [
      '<span class="inline-tag-custom" data-label-type="builtin" data-builtin-label="gone">',
      { key: "gone", name: "gone" },
    ],
    ['<span class="inline-tag-custom" data-label-type="builtin">', { key: "", name: "Label" }],
    [
      '<span class="inline-tag-custom" data-label-type="custom" data-custom-label="lbl-1" data-custom-label-name="Was">',
      { key: "custom:lbl-1", name: "Ratio" },
    ],
    [
      '<span class="inline-tag-custom" data-custom-label="lbl-1">',
      { key: "custom:lbl-1", name: "Ratio" },
    ],
    [
      '<span class="inline-tag-custom" data-label-type="Builtin" data-custom-label="lbl-gone" data-custom-label-name="Kept">',
      { key: "custom:lbl-gone", name: "Kept" },
    ],
    ['<span class="inline-tag-custom">', { key: "custom:unknown", name: "Custom label" }],
    ['<span class="inline-tag fact rule">', { key: "rule", name: "Principle" }],
    ['<span class="inline-tag fact">', { key: "fact", name: "fact" }],
    [
      '<span class="inline-tag inline-tag-custom holding" data-label-type="builtin" data-builtin-label="rule">',
      null,
    ],
    ['<span class="bold">', null],
  ])("%s", (html, expected) => {
    expect(labelIdentity(element(`${html}text</span>`), inForce)).toEqual(expected);
  });
});

describe("label span forms", () => {
  it("relabels a built-in span as custom and back, keeping other attributes and styles", () => {
    const span = element(
      '<span class="inline-tag rule" data-extra="kept" style="text-decoration: underline">x</span>',
    );
    setCustomLabel(span, ratio);
    expect(attributes(span)).toEqual({
      class: "inline-tag-custom",
      contenteditable: "false",
      "data-extra": "kept",
      "data-label-type": "custom",
      "data-custom-label": "lbl-1",
      "data-custom-label-name": "Ratio",
      title: "Label: Ratio",
    });
    expect(span.style.background).toBe("rgba(18, 52, 86, 0.14)");
    expect(span.style.color).toBe("rgb(17, 17, 17)");
    expect(span.style.fontWeight).toBe("500");
    expect(span.style.textDecoration).toBe("underline");

    setBuiltinLabel(span, "rule", inForce.builtinLabelById);
    expect(attributes(span)).toEqual({
      class: "inline-tag-custom",
      contenteditable: "false",
      "data-extra": "kept",
      "data-label-type": "builtin",
      "data-builtin-label": "rule",
      "data-label-name": "Principle",
      title: "Label: Principle",
    });
    expect(span.style.background).toBe("rgba(30, 107, 30, 0.18)");
    expect(span.style.borderRadius).toBe("4px");
    expect(span.style.padding).toBe("0px 4px");
  });

  it("falls back to the default built-in of an id no longer in force, and ignores unknown ids", () => {
    const span = element("<span>x</span>");
    setBuiltinLabel(span, "hypothesis", inForce.builtinLabelById);
    expect(span.dataset.labelName).toBe("Hypothesis");
    expect(span.style.background).toBe("rgba(180, 83, 9, 0.18)");
    const other = element("<span>x</span>");
    setBuiltinLabel(other, "nonsense", inForce.builtinLabelById);
    setCustomLabel(other, { id: "lbl-2", name: "No colour" } as Label);
    expect(other.outerHTML).toBe("<span>x</span>");
  });

  it("writes the toolbar's custom span without a label type, in the label's colour at weight 600", () => {
    const span = createToolbarCustomSpan({ id: "lbl-3", name: "", color: "red" });
    expect(attributes(span)).toEqual({
      class: "inline-tag-custom",
      contenteditable: "false",
      "data-custom-label": "lbl-3",
      "data-custom-label-name": "Custom label",
      title: "Label: Custom label",
    });
    expect(span.style.background).toBe("rgba(74, 122, 245, 0.14)");
    expect(span.style.color).toBe("red");
    expect(span.style.fontWeight).toBe("600");
    expect(labelIdentity(span, inForce)?.key).toBe("custom:lbl-3");
  });

  it("puts a name with markup characters only into attributes and text", () => {
    const span = createToolbarCustomSpan({ id: "lbl-4", name: '<b a="1">&', color: "#000000" });
    span.textContent = "x";
    expect(span.querySelector("b")).toBeNull();
    expect(span.title).toBe('Label: <b a="1">&');
  });

  it("removes a label keeping the plain text of bold runs and links", () => {
    const holder = document.createElement("p");
    holder.innerHTML =
      'a <span class="inline-tag-custom"><b>bold</b> and <a class="inline-link" href="https://x.eu">link</a></span> b';
    replaceSpanByText(holder.querySelector("span")!);
    expect(holder.innerHTML).toBe("a bold and link b");
  });
});
