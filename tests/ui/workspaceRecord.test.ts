import { afterEach, describe, expect, it, vi } from "vitest";
import { currentNoteFinder, effectiveLabels, labelsById } from "../../ui/workspace/derived";
import { makeId, timeStamp } from "../../ui/workspace/ids";
import { defaultWorkspace, type Note } from "../../ui/workspace/record";

describe("workspace record", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it("serialises the default workspace with exactly the nine keys", () => {
    expect(JSON.parse(JSON.stringify(defaultWorkspace()))).toEqual({
      version: 3,
      notebooks: [{ id: "nb-default", name: "General" }],
      notes: [],
      activeNotebookId: "nb-default",
      activeNoteId: null,
      uploads: [],
      customLabels: [],
      builtinLabels: [
        { id: "rule", name: "Rule", color: "#1e6b1e" },
        { id: "fact", name: "Fact", color: "#1a5098" },
        { id: "hypothesis", name: "Hypothesis", color: "#b45309" },
      ],
      editorFontSize: 16,
    });
    const first = defaultWorkspace();
    first.builtinLabels[0].name = "Changed";
    first.notebooks[0].name = "Changed";
    expect(defaultWorkspace().builtinLabels[0].name).toBe("Rule");
    expect(defaultWorkspace().notebooks[0].name).toBe("General");
  });

  it("makes identifiers from a UUID, or from the time without one", () => {
    expect(makeId("note")).toMatch(
      /^note-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
    vi.stubGlobal("crypto", {});
    vi.spyOn(Date, "now").mockReturnValue(1765850000123);
    expect(makeId("img")).toMatch(/^img-1765850000123-[0-9a-f]*$/);
  });

  it("writes time stamps as 24-character UTC ISO text", () => {
    expect(timeStamp()).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });
});

const note = (id: string, updatedAt: string): Note => ({
  id,
  notebookId: "nb-default",
  title: id,
  bodyHtml: "<p></p>",
  createdAt: updatedAt,
  updatedAt,
});

describe("derived values", () => {
  it("finds the current note by id, else the first stored note", () => {
    const findCurrent = currentNoteFinder();
    const workspace = { ...defaultWorkspace(), notes: [note("a", ""), note("b", "")] };
    expect(findCurrent({ ...workspace, activeNoteId: "b" })?.id).toBe("b");
    expect(findCurrent({ ...workspace, activeNoteId: "gone" })?.id).toBe("a");
    expect(findCurrent({ ...workspace, activeNoteId: null })?.id).toBe("a");
    expect(findCurrent(null)).toBeUndefined();
  });

  it("passes over stored notes that are not records instead of failing", () => {
    const findCurrent = currentNoteFinder();
    const broken = [null, 7, note("a", "2026-01-01T00:00:00.000Z")] as unknown as Note[];
    const workspace = { ...defaultWorkspace(), notes: broken, activeNoteId: "gone" };
    expect(findCurrent(workspace)?.id).toBe("a");
    expect(findCurrent({ ...workspace, notes: [null] as unknown as Note[] })).toBeUndefined();
  });

  it("maps built-in labels by id, the later of two winning, defaults for an empty list", () => {
    const labels = [
      { id: "rule", name: "First", color: "#000000" },
      { id: "rule", name: "Second", color: "#111111" },
    ];
    expect(labelsById(effectiveLabels(labels)).get("rule")?.name).toBe("Second");
    expect([...labelsById(effectiveLabels([])).keys()]).toEqual(["rule", "fact", "hypothesis"]);
    expect(effectiveLabels([null, labels[0], "rule"])).toEqual([labels[0]]);
  });
});

describe("the current note found again after changes", () => {
  it("follows the active note as notes are replaced, created and removed", () => {
    const find = currentNoteFinder();
    const base = { ...defaultWorkspace(), notes: [note("a", ""), note("b", ""), note("c", "")] };
    expect(find({ ...base, activeNoteId: "c" })?.id).toBe("c");
    const renamed = {
      ...base,
      notes: [base.notes[0], base.notes[1], note("c", "2026-02-01T00:00:00.000Z")],
    };
    expect(find({ ...renamed, activeNoteId: "c" })).toBe(renamed.notes[2]);
    const shifted = { ...base, notes: [base.notes[1], base.notes[2]], activeNoteId: "c" };
    expect(find(shifted)?.id).toBe("c");
    expect(find({ ...shifted, activeNoteId: "gone" })?.id).toBe("b");
    expect(find({ ...shifted, notes: [] })).toBeUndefined();
  });
});
