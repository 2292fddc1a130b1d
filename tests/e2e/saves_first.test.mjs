// The first save of a run sends only what changed since the state the shell answered at load,
// where the shell can keep that state; the file must hold exactly the bytes of the whole state.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { archiveWorkspace, oneNoteWorkspace } from "./seed.mjs";
import { liveWorkspaceShown, startSession, stateFileOf, storeOf, waitUntil } from "./webdriver.mjs";

const table = (name) => JSON.parse(readFileSync(new URL(`../cases/${name}`, import.meta.url)));
const numbers = table("javascript_numbers.json").cases;
const numbersOf = (held) => `[${numbers.filter((c) => c.held === held).map((c) => c.stored)}]`;

/** A state file's text holding `numbers` as written, in a member of its own and in a note. */
function withNumbers(state, numbersText) {
  const text = JSON.stringify({ ...state, numbers: "@" }, null, 2).replace('"@"', numbersText);
  return text.replace('"title": "', `"counts": ${numbersText},\n      "title": "`);
}

// Three hundred notes, one of them long with characters of two units, and uploads stored oldest
// first, which the uploads list orders newest first in place.
function largeWorkspace() {
  const paragraph = '<p>Arrêt "62019CJ0311" – § 𝔄\ttab</p><img src="data:image/png;base64,iVBOR">';
  const state = archiveWorkspace(300, {
    bodyOf: (i) => (i === 0 ? paragraph.repeat(30000) : `<p>${i}</p>`),
    activeNoteId: "note-0",
  });
  state.uploads = [1, 2, 3].map((month) => ({
    id: `upload-${month}`,
    name: `case-${month}.pdf`,
    path: `/nowhere/case-${month}.pdf`,
    uploadedAt: `2026-0${month}-01T00:00:00.000Z`,
  }));
  return state;
}

const cases = [
  ...table("stored_states.json")
    .cases.filter((c) => c.load !== "unreadable")
    .map((c) => ({ name: c.name, text: c.stored, held: true })),
  {
    name: "numbers the page writes back alike",
    text: withNumbers(oneNoteWorkspace({ title: "a", bodyHtml: "<p>a</p>" }), numbersOf(true)),
    held: true,
  },
  {
    name: "numbers the page writes back otherwise",
    text: withNumbers(oneNoteWorkspace({ title: "a", bodyHtml: "<p>a</p>" }), numbersOf(false)),
    held: false,
  },
  { name: "a large workspace", text: withNumbers(largeWorkspace(), numbersOf(true)), held: true },
];

describe("the first save of a run", () => {
  let app;
  before(async () => (app = await startSession()));
  after(() => app.close());

  const load = async (text) => {
    mkdirSync(storeOf(app.home), { recursive: true });
    writeFileSync(stateFileOf(app.home), text);
    await app.navigate();
    await app.waitFor(liveWorkspaceShown, 60000);
  };

  // The stored state as the page loads it, saved whole: the bytes the page's state makes.
  const saveWholeStateAgain = () =>
    app.run(`const state = await __SHELL_BRIDGE__.invoke("get_tessivar_state");
      await __SHELL_BRIDGE__.invoke("save_tessivar_state", { state });
      return null;`);

  test("stores the bytes of the whole state, whatever the stored state", async () => {
    for (const { name, text } of cases) {
      await load(text);
      const file = stateFileOf(app.home);
      await app.click("//button[normalize-space()='+ New']");
      await waitUntil(() => readFileSync(file, "utf8").includes('"Untitled note"'), 10000, name);
      const saved = readFileSync(file, "utf8");
      await saveWholeStateAgain();
      assert.equal(saved, readFileSync(file, "utf8"), name);
      if (name === "a large workspace") {
        const { notes, uploads } = JSON.parse(saved);
        assert.equal(notes.length, 301);
        assert.deepEqual(
          uploads.map((upload) => upload.id),
          ["upload-3", "upload-2", "upload-1"],
        );
      }
    }
  });

  // A save of no changes on the load's generation, before the page's own, writes the state the
  // shell holds; it must be the page's own bytes.
  test("builds on the loaded state only where the page writes it back alike", async () => {
    for (const { name, text, held } of cases.slice(-3)) {
      await load(text);
      const outcome =
        await app.run(`const args = new TextEncoder().encode('{"base":0,"changes":[]}');
        return __SHELL_BRIDGE__.invokeEncoded("save_tessivar_state_changes", [args]).then(
          () => "held",
          (error) => error,
        );`);
      assert.equal(outcome, held ? "held" : "the state these changes build on is no longer held");
      const saved = readFileSync(stateFileOf(app.home), "utf8");
      assert.equal(saved === text, !held, name);
      await saveWholeStateAgain();
      if (held) assert.equal(saved, readFileSync(stateFileOf(app.home), "utf8"), name);
    }
  });
});
