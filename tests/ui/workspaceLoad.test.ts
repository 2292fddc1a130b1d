import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { requestStoredWorkspace } from "../../ui/workspace/persistence";
import { defaultWorkspace, type Note, type WorkspaceState } from "../../ui/workspace/record";
import { useWorkspace } from "../../ui/workspace/useWorkspace";
import { installWorkspaceShell, removeFakeShell } from "./workspaceShell";
import { mountWorkspace, settle } from "./mountWorkspace";

const note = (id: string, updatedAt = "2026-01-02T03:04:05.678Z"): Note => ({
  id,
  notebookId: "nb-default",
  title: id,
  bodyHtml: "<p></p>",
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt,
});

const stored = (overrides: Record<string, unknown>) => ({
  ...defaultWorkspace(),
  notes: [note("note-a"), note("note-b")],
  activeNoteId: "note-a",
  ...overrides,
});

const withDefaults = (overrides: Partial<WorkspaceState>) => ({
  ...defaultWorkspace(),
  ...overrides,
});

interface LoadCase {
  name: string;
  answer: () => Promise<unknown>;
  shown: Record<string, unknown>;
  savedAtLoad: boolean;
  currentNoteId?: string;
}

const cases: LoadCase[] = [
  {
    name: "first start, empty object",
    answer: async () => ({}),
    shown: defaultWorkspace(),
    savedAtLoad: true,
  },
  {
    name: "version 2 keeps a valid font size only",
    answer: async () => stored({ version: 2, editorFontSize: 20, extra: 1 }),
    shown: withDefaults({ editorFontSize: 20 }),
    savedAtLoad: false,
  },
  {
    name: "version 2 with the font size as text",
    answer: async () => stored({ version: 2, editorFontSize: "20" }),
    shown: defaultWorkspace(),
    savedAtLoad: false,
  },
  {
    name: "no object at all",
    answer: async () => [stored({})],
    shown: defaultWorkspace(),
    savedAtLoad: false,
  },
  {
    name: "null",
    answer: async () => null,
    shown: defaultWorkspace(),
    savedAtLoad: false,
  },
  {
    name: "version as text, extra key kept",
    answer: async () => stored({ version: "3", theme: { kept: true } }),
    shown: { ...stored({ theme: { kept: true } }), version: 3 },
    savedAtLoad: false,
    currentNoteId: "note-a",
  },
  ...[9, 29, "18"].map((size) => ({
    name: `font size ${JSON.stringify(size)}`,
    answer: async () => stored({ editorFontSize: size }),
    shown: stored({ editorFontSize: 16 }),
    savedAtLoad: false,
    currentNoteId: "note-a",
  })),
  {
    name: "font size 12.5",
    answer: async () => stored({ editorFontSize: 12.5 }),
    shown: stored({ editorFontSize: 12.5 }),
    savedAtLoad: false,
    currentNoteId: "note-a",
  },
  {
    name: "empty built-in labels",
    answer: async () => stored({ builtinLabels: [] }),
    shown: stored({}),
    savedAtLoad: false,
    currentNoteId: "note-a",
  },
  {
    name: "no notes but an active note",
    answer: async () => stored({ notes: [], activeNoteId: "note-a" }),
    shown: stored({ notes: [], activeNoteId: null }),
    savedAtLoad: false,
  },
  {
    name: "active note naming none",
    answer: async () => stored({ activeNoteId: "note-gone" }),
    shown: stored({ activeNoteId: "note-gone" }),
    savedAtLoad: false,
    currentNoteId: "note-a",
  },
  {
    name: "no uploads key",
    answer: async () => {
      const { uploads: _dropped, ...rest } = stored({});
      return rest;
    },
    shown: stored({ uploads: [] }),
    savedAtLoad: false,
    currentNoteId: "note-a",
  },
  {
    name: "rejected load",
    answer: () => Promise.reject("Unexpected end of JSON input at line 1 column 1"),
    shown: defaultWorkspace(),
    savedAtLoad: false,
  },
];

describe("workspace load", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));
  afterEach(() => {
    vi.useRealTimers();
    removeFakeShell();
  });

  it.each(cases)("$name", async ({ answer, shown, savedAtLoad, currentNoteId }) => {
    const shell = installWorkspaceShell(answer);
    const { result } = await mountWorkspace();

    expect(shell.calls.filter((name) => name === "get_tessivar_state")).toHaveLength(1);
    expect(result.current.workspace).toEqual(shown);
    expect(result.current.currentNote?.id).toBe(currentNoteId);
    expect(shell.saves).toEqual(savedAtLoad ? [shown] : []);

    // The next change writes out exactly what is shown, repairs and extra keys included.
    act(() => result.current.updateWorkspace((latest) => ({ ...latest })));
    vi.advanceTimersByTime(450);
    await settle();
    expect(shell.saves.at(-1)).toEqual(shown);
  });

  it.each([
    { name: "answered", answer: async () => stored({}), shown: stored({}) },
    {
      name: "refused before the load takes it",
      answer: () => Promise.reject("no such file"),
      shown: defaultWorkspace(),
    },
  ])("a request made before the first render is the load's: $name", async ({ answer, shown }) => {
    const shell = installWorkspaceShell(answer);
    requestStoredWorkspace();
    requestStoredWorkspace();
    await settle();
    const { result } = await mountWorkspace();
    expect(shell.calls).toEqual(["get_tessivar_state"]);
    expect(result.current.workspace).toEqual(shown);
  });

  it.each([
    { name: "a first start", answer: async () => ({}), shown: defaultWorkspace(), saved: true },
    { name: "a stored workspace", answer: async () => stored({}), shown: stored({}), saved: false },
    {
      name: "a refused load",
      answer: () => Promise.reject("no such file"),
      shown: defaultWorkspace(),
      saved: false,
    },
  ])(
    "an answer in before the first render is shown by that render: $name",
    async ({ answer, shown, saved }) => {
      const shell = installWorkspaceShell(answer);
      await requestStoredWorkspace();
      const rendered: unknown[] = [];
      const { result } = renderHook(
        () => {
          const view = useWorkspace();
          rendered.push(view.workspace);
          return view;
        },
        { reactStrictMode: true },
      );
      expect(rendered[0]).toEqual(shown);
      await settle();
      expect(rendered).not.toContain(null);
      expect(result.current.workspace).toBe(rendered[0]);
      expect(shell.calls.filter((name) => name === "get_tessivar_state")).toHaveLength(1);
      expect(shell.saves).toEqual(saved ? [shown] : []);
    },
  );

  it("takes the start page's request in place of a call of its own", async () => {
    const shell = installWorkspaceShell(async () => stored({ editorFontSize: 20 }));
    window.__storedWorkspaceRequest = Promise.resolve(stored({}));
    const { result } = await mountWorkspace();
    expect(result.current.workspace).toEqual(stored({}));
    expect(shell.calls).toEqual([]);
    expect(window.__storedWorkspaceRequest).toBeUndefined();
  });

  it("shows the empty derived values until the shell answers", async () => {
    installWorkspaceShell(() => new Promise(() => {}));
    const { result } = await mountWorkspace();
    expect(result.current.workspace).toBeNull();
    expect(result.current.currentNote).toBeUndefined();
    expect(result.current.effectiveBuiltinLabels.map((label) => label.id)).toEqual([
      "rule",
      "fact",
      "hypothesis",
    ]);
  });

  it("outside the shell uses the default workspace and never calls the bridge", async () => {
    const shell = installWorkspaceShell(async () => stored({}), { withPublicObject: false });
    const { result } = renderHook(() => useWorkspace());
    await settle();
    expect(result.current.workspace).toEqual(defaultWorkspace());

    act(() => result.current.updateWorkspace((latest) => ({ ...latest, editorFontSize: 20 })));
    vi.advanceTimersByTime(450);
    window.dispatchEvent(new Event("pagehide"));
    await settle();
    expect(result.current.workspace?.editorFontSize).toBe(20);
    expect(shell.calls).toEqual([]);
  });
});
