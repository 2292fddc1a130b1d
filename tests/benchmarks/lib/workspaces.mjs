// The stored workspaces the window benchmarks start from, the HOME folders that hold them, and the
// bare window's page showing the same body.
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { archiveWorkspace } from "../../e2e/seed.mjs";
import { stateFileOf } from "../../e2e/webdriver.mjs";

const paragraph = (i) =>
  `<p>Paragraph ${i}: the referring court asks whether the directive precludes national rules ` +
  `that allow transfers without an adequate level of protection.</p>`;

function bodyOf(bytes) {
  const parts = [];
  for (let size = 0; size < bytes; size += parts.at(-1).length) parts.push(paragraph(parts.length));
  return parts.join("");
}

// The open note is the oldest, so the first key typed into it moves it to the top of the list.
const workspace = (noteCount, bodyBytes) =>
  archiveWorkspace(noteCount, {
    bodyOf: (i) => (i === 0 ? bodyOf(bodyBytes) : paragraph(i)),
    activeNoteId: "note-0",
  });

/** The archive sizes, by the word that picks them on the command line. */
export const workspaceCases = [
  { word: "10", name: "10 notes", state: () => workspace(10, 2000) },
  { word: "1000", name: "1,000 notes", state: () => workspace(1000, 2000) },
  { word: "10000", name: "10,000 notes", state: () => workspace(10000, 2000) },
  { word: "100000", name: "100,000 notes", state: () => workspace(100000, 2000) },
  { word: "20MB", name: "one 20 MB note", state: () => workspace(1, 20e6) },
];

/**
 * The command line's rounds (its first word, when a number; 3 unless told) and the cases its other
 * words name ("10", "1,000", "20MB"…), all of them when there are none.
 */
export function roundsAndCases(args) {
  const words = [...args];
  const rounds = /^\d+$/.test(words[0] ?? "") ? Number(words.shift()) : 3;
  return { rounds, cases: chosenCases(words) };
}

function chosenCases(words) {
  const wanted = words.map((word) => word.replaceAll(",", ""));
  const unknown = wanted.filter((word) => !workspaceCases.some((c) => c.word === word));
  if (unknown.length > 0)
    throw new Error(
      `unknown case ${unknown.join(", ")}; the cases are ${workspaceCases.map((c) => c.word).join(", ")}`,
    );
  return wanted.length === 0
    ? workspaceCases
    : workspaceCases.filter((c) => wanted.includes(c.word));
}

/**
 * The state file as the application saves it, members in ascending order at every depth: an archive
 * of this size was written by it.
 */
export const savedForm = (state) =>
  JSON.stringify(
    state,
    (_, value) =>
      value && typeof value === "object" && !Array.isArray(value)
        ? Object.fromEntries(
            Object.keys(value)
              .sort()
              .map((key) => [key, value[key]]),
          )
        : value,
    2,
  );

/**
 * A new HOME in `folder` holding `stored` (the state file's text), if given, whose GTK settings stop
 * the caret's blink, so only what a benchmark does changes the window's pixels.
 */
export function seededHome(folder, stored) {
  const home = mkdtempSync(join(folder, "home-"));
  if (stored !== undefined) {
    mkdirSync(join(stateFileOf(home), ".."), { recursive: true });
    writeFileSync(stateFileOf(home), stored);
  }
  mkdirSync(join(home, ".config/gtk-3.0"), { recursive: true });
  writeFileSync(join(home, ".config/gtk-3.0/settings.ini"), "[Settings]\ngtk-cursor-blink=false\n");
  return home;
}

/**
 * What one case's windows start from, in `folder`: the state file's text, the bare window's page
 * showing the open note's body (with `script`, if given) and a HOME for the bare window.
 */
export function caseFiles(folder, state, script) {
  return {
    stored: savedForm(state),
    bareUrl: barePage(folder, state.notes[0].bodyHtml, script),
    bareHome: seededHome(folder),
  };
}

/** The bare window's page: the body in a plain contenteditable, with `script` run first if given. */
function barePage(folder, bodyHtml, script = "") {
  const file = join(folder, `bare-${Date.now()}.html`);
  writeFileSync(
    file,
    `<!doctype html><html><head><meta charset="utf-8"><title>bare</title>` +
      (script ? `<script>${script}</script>` : "") +
      `</head><body style="margin:0"><div contenteditable="true" style="width:720px;padding:12px 24px;font:16px/1.75 sans-serif;outline:none">${bodyHtml}</div></body></html>`,
  );
  return pathToFileURL(file).href;
}
