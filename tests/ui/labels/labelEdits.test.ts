import { describe, expect, it } from "vitest";
import { readLabelFields, withLabelDeleted, withLabelSaved } from "../../../ui/labels/labelEdits";
import { defaultWorkspace, type Label, type WorkspaceState } from "../../../ui/workspace/record";

const workspaceWith = (labels: Partial<WorkspaceState>): WorkspaceState => ({
  ...defaultWorkspace(),
  ...labels,
});
const names = (labels: Label[]) => labels.map((label) => label.name);

describe("the dialog's fields", () => {
  it.each([
    ["  Ratio  ", "", { name: "Ratio", color: "#4a7af5" }],
    ["Ratio", "  red ", { name: "Ratio", color: "red" }],
    ["Ratio", "#ABCDEF", { name: "Ratio", color: "#ABCDEF" }],
    ["   ", "#000000", null],
    ["", "", null],
  ])("name %j and colour %j", (name, color, expected) => {
    expect(readLabelFields(name, color)).toEqual(expected);
  });
});

describe("saving a label", () => {
  const fields = { name: "Principle", color: "#0000ff" };

  it("appends a new custom label, also to a missing list, and allows a repeated name", () => {
    const first = withLabelSaved(
      workspaceWith({ customLabels: undefined as unknown as Label[] }),
      null,
      fields,
      "lbl-a",
    );
    const second = withLabelSaved(first, null, fields, "lbl-b");
    expect(second.customLabels).toEqual([
      { id: "lbl-a", ...fields },
      { id: "lbl-b", ...fields },
    ]);
    expect(second.builtinLabels).toEqual(defaultWorkspace().builtinLabels);
  });

  it("edits every custom entry of the id, keeping their other keys and any non-record", () => {
    const stored = [
      { id: "lbl-a", name: "A", color: "#111111", extra: 1 },
      null,
      { id: "lbl-b", name: "B", color: "#222222" },
      { id: "lbl-a", name: "A again" },
    ] as unknown as Label[];
    const saved = withLabelSaved(
      workspaceWith({ customLabels: stored }),
      "custom:lbl-a",
      fields,
      "",
    );
    expect(saved.customLabels).toEqual([
      { id: "lbl-a", extra: 1, ...fields },
      null,
      { id: "lbl-b", name: "B", color: "#222222" },
      { id: "lbl-a", ...fields },
    ]);
    expect(stored[0].name).toBe("A");
  });

  it("renames a built-in label over the defaults when the stored list is empty", () => {
    const saved = withLabelSaved(workspaceWith({ builtinLabels: [] }), "builtin:rule", fields, "");
    expect(saved.builtinLabels).toEqual([
      { id: "rule", ...fields },
      { id: "fact", name: "Fact", color: "#1a5098" },
      { id: "hypothesis", name: "Hypothesis", color: "#b45309" },
    ]);
    expect(saved.customLabels).toEqual([]);
  });
});

describe("deleting a label", () => {
  it("removes every custom entry of the id and leaves the built-in labels", () => {
    const customLabels = [
      { id: "lbl-a", name: "A", color: "#111111" },
      { id: "lbl-b", name: "B", color: "#222222" },
      { id: "lbl-a", name: "A2", color: "#333333" },
    ];
    const deleted = withLabelDeleted(workspaceWith({ customLabels }), "custom:lbl-a");
    expect(names(deleted.customLabels)).toEqual(["B"]);
    expect(deleted.builtinLabels).toEqual(defaultWorkspace().builtinLabels);
  });

  it("brings the three defaults back once the last built-in label is gone", () => {
    let workspace = withLabelSaved(
      defaultWorkspace(),
      "builtin:fact",
      { name: "Finding", color: "red" },
      "",
    );
    workspace = withLabelDeleted(workspace, "builtin:rule");
    workspace = withLabelDeleted(workspace, "builtin:fact");
    expect(names(workspace.builtinLabels)).toEqual(["Hypothesis"]);
    workspace = withLabelDeleted(workspace, "builtin:hypothesis");
    expect(workspace.builtinLabels).toEqual([]);
    // an empty stored list stands for the defaults, so the next deletion works on them
    expect(names(withLabelDeleted(workspace, "builtin:fact").builtinLabels)).toEqual([
      "Rule",
      "Hypothesis",
    ]);
  });
});
