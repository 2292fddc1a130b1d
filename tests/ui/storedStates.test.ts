// The table of stored state files that the store's tests read too: the page's reading of each
// decides whether the store must keep the file aside before the next save.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import table from "../cases/stored_states.json";
import { defaultWorkspace } from "../../ui/workspace/record";
import { installWorkspaceShell, removeFakeShell } from "./workspaceShell";
import { mountWorkspace } from "./mountWorkspace";

describe("stored state files", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));
  afterEach(() => {
    vi.useRealTimers();
    removeFakeShell();
  });

  it.each(table.cases)("$name: $load", async ({ stored, load }) => {
    // The shell reads the file natively, a byte-order mark included, and refuses what it cannot.
    const shell = installWorkspaceShell(() =>
      load === "unreadable"
        ? Promise.reject("syntax error at line 1, column 1")
        : Promise.resolve(JSON.parse(stored.replace(/^\uFEFF/, ""))),
    );
    const { result } = await mountWorkspace();
    const workspace = result.current.workspace;
    const reset = { ...workspace, editorFontSize: defaultWorkspace().editorFontSize };

    expect(shell.saves).toEqual(load === "saved at once" ? [workspace] : []);
    if (load === "kept") {
      expect(workspace?.version).toBe(3);
      expect(workspace?.notes.map((note) => note.bodyHtml)).toEqual(["<p>mine</p>"]);
    } else {
      expect(reset).toEqual(defaultWorkspace());
    }
  });
});
