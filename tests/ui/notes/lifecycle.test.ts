import { describe, expect, test } from "vitest";
import {
  withFontSizeChanged,
  withNoteChanged,
  withNoteCreated,
  withNoteDeleted,
  withNoteSelected,
} from "../../../ui/notes/lifecycle";
import { defaultWorkspace, type Note, type WorkspaceState } from "../../../ui/workspace/record";

const note = (id: string, notebookId = "nb-default"): Note => ({
  id,
  notebookId,
  title: id,
  bodyHtml: "<p></p>",
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt: "2026-01-01T00:00:00.000Z",
});

const workspaceWith = (
  notes: unknown[],
  activeNoteId: string | null,
  extra = {},
): WorkspaceState => ({
  ...defaultWorkspace(),
  notes: notes as Note[],
  activeNoteId,
  ...extra,
});

test("a new note goes at the end, becomes active and keeps the active notebook", () => {
  const before = workspaceWith([note("a")], "a", { activeNotebookId: "nb-x" });
  const after = withNoteCreated(before);
  const created = after.notes[1];
  expect(after.activeNoteId).toBe(created.id);
  expect(after.activeNotebookId).toBe("nb-x");
  expect(created).toEqual({
    id: expect.stringMatching(/^note-[0-9a-f-]{36}$/),
    notebookId: "nb-x",
    title: "Untitled note",
    bodyHtml: "<p></p>",
    createdAt: created.updatedAt,
    updatedAt: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
  });
});

test("without an active notebook a new note takes the first notebook", () => {
  const after = withNoteCreated(workspaceWith([], null, { activeNotebookId: "" }));
  expect(after.notes[0].notebookId).toBe("nb-default");
});

describe("selecting", () => {
  test.each([
    ["takes the note's notebook", [note("a"), note("b", "nb-2")], "b", "nb-2"],
    [
      "keeps the notebook for a note without one",
      [note("a"), { ...note("b"), notebookId: "" }],
      "b",
      "nb-default",
    ],
  ])("%s", (_, notes, id, notebook) => {
    const after = withNoteSelected(workspaceWith(notes, "a"), id);
    expect([after.activeNoteId, after.activeNotebookId]).toEqual([id, notebook]);
  });
});

describe("deleting", () => {
  const notes = [note("a"), note("b", "nb-2"), note("c", "nb-3")];
  test.each([
    ["the active note: the first remaining in stored order", "c", "c", "a"],
    ["the first note while it is active", "a", "a", "b"],
    ["a note that is not active leaves the active one", "a", "b", "a"],
  ])("%s", (_, active, deleted, nowActive) => {
    const after = withNoteDeleted(workspaceWith(notes, active), deleted);
    expect(after.notes.map((n) => n.id)).toEqual(["a", "b", "c"].filter((id) => id !== deleted));
    expect(after.activeNoteId).toBe(nowActive);
  });

  test("the only note leaves no active note and the notebook as it was", () => {
    const after = withNoteDeleted(
      workspaceWith([note("a", "nb-2")], "a", { activeNotebookId: "nb-9" }),
      "a",
    );
    expect([after.notes, after.activeNoteId, after.activeNotebookId]).toEqual([[], null, "nb-9"]);
  });

  test("elements that are not records are kept and passed over", () => {
    const after = withNoteDeleted(workspaceWith([null, 7, note("a"), note("b")], "a"), "a");
    expect(after.notes).toEqual([null, 7, note("b")]);
    expect(after.activeNoteId).toBe("b");
  });
});

test("a change copies the note with the fields named, keeping unknown keys", () => {
  const stored = { ...note("a"), pinned: true };
  const after = withNoteChanged(workspaceWith([stored, note("b")], "a"), "a", { title: "" });
  expect(after.notes[0]).toMatchObject({ pinned: true, title: "", bodyHtml: "<p></p>" });
  expect(after.notes[0].updatedAt).not.toBe(stored.updatedAt);
  expect(after.notes[1]).toEqual(note("b"));
});

test("changes one after another reach every note of the id and only those", () => {
  // Each change is made from the array the last one made, which notes where the id's notes stand.
  const base = workspaceWith([note("a"), null, note("b"), note("a"), 7], "a");
  let latest = base;
  for (const title of ["x", "xy", "xyz"]) latest = withNoteChanged(latest, "a", { title });
  const other = withNoteChanged(latest, "b", { title: "b2" });
  expect(other.notes.map((stored) => (stored as Note | null)?.title ?? stored)).toEqual([
    "xyz",
    null,
    "b2",
    "xyz",
    7,
  ]);
  expect(base.notes.map((stored) => (stored as Note | null)?.title ?? stored)).toEqual([
    "a",
    null,
    "b",
    "a",
    7,
  ]);
  expect(withNoteChanged(latest, "gone", { title: "" }).notes).toEqual(latest.notes);
});

test("a change after a selection reaches every note of the selected id", () => {
  const base = workspaceWith([note("a"), note("b", "nb-2"), null, note("b", "nb-3")], "a");
  const chosen = withNoteSelected(base, "b");
  expect([chosen.notes, chosen.activeNotebookId]).toEqual([base.notes, "nb-2"]);
  const changed = withNoteChanged(chosen, "b", { title: "new" });
  expect(changed.notes.map((stored) => (stored as Note | null)?.title ?? null)).toEqual([
    "a",
    "new",
    null,
    "new",
  ]);
});

describe("font size", () => {
  test.each([
    [16, 1, 17],
    [28, 1, 28],
    [10, -1, 10],
    ["20", 1, 17],
    [Number.NaN, -1, 15],
  ])("%s %+d gives %d", (stored, delta, size) => {
    const after = withFontSizeChanged(workspaceWith([], null, { editorFontSize: stored }), delta);
    expect(after.editorFontSize).toBe(size);
  });
});
