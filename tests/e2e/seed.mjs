// Workspaces written into a test HOME before the application starts.
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { stateFileOf, storeOf, temporaryHome } from "./webdriver.mjs";

/** A workspace of one note with the given title and body, the labels the tests' bodies use. */
export function oneNoteWorkspace({ title, bodyHtml, uploads = [] }) {
  const time = "2026-12-16T09:00:00.000Z";
  return {
    version: 3,
    notebooks: [{ id: "nb-default", name: "General" }],
    notes: [
      { id: "note-1", notebookId: "nb-default", title, bodyHtml, createdAt: time, updatedAt: time },
    ],
    activeNotebookId: "nb-default",
    activeNoteId: "note-1",
    uploads,
    customLabels: [{ id: "lbl-client", name: "Client", color: "#7c3aed" }],
    builtinLabels: [
      { id: "rule", name: "Rule", color: "#1e6b1e" },
      { id: "fact", name: "Fact", color: "#1a5098" },
      { id: "hypothesis", name: "Hypothesis", color: "#b45309" },
    ],
    editorFontSize: 16,
  };
}

/**
 * A new temporary HOME whose state file holds `state` (or what `state` makes of the store folder),
 * with `files` (path in the store folder → bytes).
 */
export function seededHome(state, files = {}) {
  const home = temporaryHome();
  const stored = typeof state === "function" ? state(storeOf(home.home)) : state;
  for (const [path, bytes] of Object.entries(files)) {
    const file = join(storeOf(home.home), path);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, bytes);
  }
  mkdirSync(storeOf(home.home), { recursive: true });
  writeFileSync(stateFileOf(home.home), JSON.stringify(stored, null, 2));
  return home;
}

/**
 * A workspace of `count` notes, note i changed i minutes after the first (so the list shows them
 * from the last down), with the body `bodyOf(i)`, and `activeNoteId` open.
 */
export function archiveWorkspace(count, { bodyOf, activeNoteId }) {
  const notes = Array.from({ length: count }, (_, i) => ({
    id: `note-${i}`,
    notebookId: "nb-default",
    title: `Note ${i}`,
    bodyHtml: bodyOf(i),
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString(),
  }));
  return {
    version: 3,
    notebooks: [{ id: "nb-default", name: "General" }],
    notes,
    activeNotebookId: "nb-default",
    activeNoteId,
    uploads: [],
    customLabels: [],
    editorFontSize: 16,
  };
}
