import { act, cleanup } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultWorkspace } from "../../ui/workspace/record";
import { installWorkspaceShell, removeFakeShell } from "./workspaceShell";
import { mountWorkspace, settle } from "./mountWorkspace";

const storedWorkspace = { ...defaultWorkspace(), extra: "kept" };

async function mountWithStoredWorkspace() {
  const shell = installWorkspaceShell(async () => structuredClone(storedWorkspace));
  const { result } = await mountWorkspace();
  const update = (fontSize: number) =>
    act(() =>
      result.current.updateWorkspace((latest) => ({ ...latest, editorFontSize: fontSize })),
    );
  return { shell, result, update };
}

describe("debounced save", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    removeFakeShell();
  });

  it("sends one save 450 ms after the last of two changes, holding the second", async () => {
    const { shell, update } = await mountWithStoredWorkspace();
    update(17);
    vi.advanceTimersByTime(300);
    update(18);
    vi.advanceTimersByTime(449);
    expect(shell.saves).toEqual([]);
    vi.advanceTimersByTime(1);
    await settle();
    expect(shell.saves).toEqual([{ ...storedWorkspace, editorFontSize: 18 }]);
    vi.advanceTimersByTime(1000);
    await settle();
    expect(shell.saves).toHaveLength(1);
  });

  it("applies each change to the result of the one before, in both forms", async () => {
    const { shell, result } = await mountWithStoredWorkspace();
    act(() => {
      result.current.updateWorkspace((latest) => ({
        ...latest,
        editorFontSize: latest.editorFontSize + 1,
      }));
      result.current.updateWorkspace((latest) => ({
        ...latest,
        editorFontSize: latest.editorFontSize + 1,
      }));
    });
    expect(result.current.workspace?.editorFontSize).toBe(18);
    const replacement = { ...defaultWorkspace(), editorFontSize: 25 };
    act(() => result.current.updateWorkspace(replacement));
    act(() =>
      result.current.updateWorkspace((latest) => ({
        ...latest,
        editorFontSize: latest.editorFontSize + 1,
      })),
    );
    vi.advanceTimersByTime(450);
    await settle();
    expect(shell.saves).toEqual([{ ...replacement, editorFontSize: 26 }]);
  });

  it("keeps a rejected record, says why, and stops saying so once it is written", async () => {
    const { shell, result, update } = await mountWithStoredWorkspace();
    shell.answerSavesWith(() => Promise.reject("No space left on device (os error 28)"));
    update(20);
    vi.advanceTimersByTime(450);
    await settle();
    expect(result.current.saveFailure).toBe("No space left on device (os error 28)");
    shell.answerSavesWith(() => Promise.resolve(null));
    vi.advanceTimersByTime(1000);
    await settle();
    expect(shell.saves.map((state) => state.editorFontSize)).toEqual([20, 20]);
    expect(shell.saves[1]).toEqual({ ...storedWorkspace, editorFontSize: 20 });
    expect(result.current.saveFailure).toBeUndefined();
  });

  it("a close whose last attempt fails too rejects with the question to ask", async () => {
    const { shell, update } = await mountWithStoredWorkspace();
    shell.answerSavesWith(() => Promise.reject("Read-only file system (os error 30)"));
    update(20);
    const closing = Promise.resolve(shell.closeHooks[0]());
    await expect(closing).rejects.toBe(
      "The latest changes could not be saved: Read-only file system (os error 30).",
    );
  });
});

function hideVisibly() {
  Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}

describe("pending save when the page goes away", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    removeFakeShell();
    Reflect.deleteProperty(document, "visibilityState");
  });

  const triggers: [string, (closeHooks: (() => unknown)[]) => void][] = [
    ["page hidden", () => hideVisibly()],
    ["page unloaded", () => window.dispatchEvent(new Event("pagehide"))],
    ["window closing", (closeHooks) => closeHooks.forEach((hook) => hook())],
  ];

  it.each(triggers)("%s sends the pending save at once, and only once", async (_name, trigger) => {
    const { shell, update } = await mountWithStoredWorkspace();
    update(22);
    vi.advanceTimersByTime(100);
    trigger(shell.closeHooks);
    await settle();
    expect(shell.saves).toEqual([{ ...storedWorkspace, editorFontSize: 22 }]);
    vi.advanceTimersByTime(1000);
    trigger(shell.closeHooks);
    await settle();
    expect(shell.saves).toHaveLength(1);
  });

  it("keeps the window open until the save has been written", async () => {
    const { shell, update } = await mountWithStoredWorkspace();
    let finishWrite = () => {};
    shell.answerSavesWith(() => new Promise((resolve) => (finishWrite = () => resolve(null))));
    update(23);
    expect(shell.closeHooks).toHaveLength(1);

    let closed = false;
    void Promise.resolve(shell.closeHooks[0]()).then(() => (closed = true));
    await settle();
    expect(shell.saves.map((state) => state.editorFontSize)).toEqual([23]);
    expect(closed).toBe(false);

    finishWrite();
    await settle();
    expect(closed).toBe(true);
  });

  it("lets the window close at once when nothing is pending", async () => {
    const { shell } = await mountWithStoredWorkspace();
    let closed = false;
    void Promise.resolve(shell.closeHooks[0]()).then(() => (closed = true));
    await settle();
    expect(closed).toBe(true);
    expect(shell.saves).toEqual([]);
  });
});
