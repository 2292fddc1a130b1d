// A save carries only what changed, and what the store rebuilds from it is exactly the record: the
// JSON text is JSON.stringify's, and the changes applied to the last saved value give the next.
import { describe, expect, it } from "vitest";
import numberTable from "../cases/javascript_numbers.json";
import changeTable from "../cases/state_changes.json";
import storedTable from "../cases/stored_states.json";
import { listedUploads } from "../../ui/documents/uploads";
import { jsonParts } from "../../ui/workspace/jsonParts";
import { readStoredWorkspace } from "../../ui/workspace/readStored";
import type { Note, WorkspaceState } from "../../ui/workspace/record";
import { stateChanges, stretchHash, type StateChange } from "../../ui/workspace/stateChanges";
import { createStateSender, stateBaseGone } from "../../ui/workspace/stateSender";
import type { MadeText, TextSplice } from "../../ui/workspace/textSplices";
import { appliedChanges } from "./appliedChanges";

const alwaysDue = { due: () => true, pause: () => Promise.resolve() };

// FNV-1a over UTF-16 units, written out for the tests.
function hashOf(text: string, start: number, end: number): number {
  let hash = 2166136261;
  for (let at = start; at < end; ++at)
    hash = Number((BigInt(hash ^ text.charCodeAt(at)) * 16777619n) & 0xffffffffn);
  return hash;
}

async function textOf(value: unknown) {
  const parts: Uint8Array[] = [];
  for await (const part of jsonParts(value, alwaysDue)) parts.push(part);
  return { text: new TextDecoder().decode(Buffer.concat(parts)), parts };
}

// The stored cases the page can read, as the page holds them after its load.
const storedWorkspaces = storedTable.cases
  .filter((c) => c.load !== "unreadable")
  .map(
    (c) =>
      [c.name, readStoredWorkspace(JSON.parse(c.stored.replace(/^\uFEFF/, ""))).workspace] as const,
  );

// A workspace of a few hundred notes, one of them long: text, escapes, characters of two units
// on both sides of every slice boundary, and pasted images.
function largeWorkspace(): WorkspaceState {
  const [, workspace] = storedWorkspaces[1];
  const paragraph = '<p>Rule "62019CJ0311"\n\t§ 𝔄 é</p><img src="data:image/png;base64,iVBOR">';
  let body = "";
  while (body.length < 3_000_000) body += paragraph + "𝔄".repeat(body.length % 7);
  const note = (id: number, bodyHtml: string): Note => ({
    id: `note-${id}`,
    notebookId: "nb-default",
    title: `Case ${id}`,
    bodyHtml,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
  });
  const notes = Array.from({ length: 300 }, (_, i) => note(i, i === 5 ? body : paragraph));
  return { ...workspace, notes, extra: { nested: [1, 2.5, -0, 1e21, null, true] } };
}
const large = largeWorkspace();

describe("the JSON text of a saved state", () => {
  it.each([...storedWorkspaces, ["a large workspace", large]])(
    "%s is JSON.stringify's, in parts of a bounded size",
    async (_name, workspace) => {
      const { text, parts } = await textOf(workspace);
      expect(text).toBe(JSON.stringify(workspace));
      expect(Math.max(...parts.map((part) => part.length))).toBeLessThan(3 * 2 ** 17 + 64);
    },
  );

  // The store's table of the numbers it keeps a loaded state with, or not.
  it.each(numberTable.cases)("a stored $stored is written back as $page", ({ stored, page }) => {
    expect(JSON.stringify(JSON.parse(stored))).toBe(page);
  });

  it("ends its turn whenever one is due, also within a part of many small values", async () => {
    let pauses = 0;
    const counting = { due: () => true, pause: () => Promise.resolve(void (pauses += 1)) };
    const notes = Array.from({ length: 200 }, (_, i) => ({ id: `note-${i}`, title: `Case ${i}` }));
    const parts: Uint8Array[] = [];
    for await (const part of jsonParts({ notes }, counting)) parts.push(part);
    expect(parts).toHaveLength(1);
    expect(pauses).toBeGreaterThan(notes.length);
  });

  it("leaves out and stands in for what JSON.stringify does, and refuses what it refuses", async () => {
    const odd = {
      gone: undefined,
      run: () => 1,
      list: [undefined, () => 1, Symbol("s"), NaN, -Infinity],
      when: new Date(Date.UTC(2026, 0, 1)),
      own: { toJSON: (key: string) => `member ${key}` },
      lone: "a\ud800b",
      empty: {},
      none: [],
    };
    expect((await textOf(odd)).text).toBe(JSON.stringify(odd));
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    await expect(textOf(cyclic)).rejects.toThrow(TypeError);
  });
});

// Unchanged parts of the next state are the same objects as in the base, as the page's updates
// leave them.
function shareUnchanged(base: unknown, next: unknown): unknown {
  if (JSON.stringify(base) === JSON.stringify(next)) return base;
  if (Array.isArray(next)) {
    return next.map((item, at) => {
      const same =
        Array.isArray(base) && base.find((old) => JSON.stringify(old) === JSON.stringify(item));
      return same ?? shareUnchanged(Array.isArray(base) ? base[at] : undefined, item);
    });
  }
  if (next && typeof next === "object" && base && typeof base === "object") {
    const record = base as Record<string, unknown>;
    return Object.fromEntries(
      Object.entries(next).map(([key, value]) => [key, shareUnchanged(record[key], value)]),
    );
  }
  return next;
}

describe("the hash of a replaced stretch", () => {
  it.each([
    ["", 0, 0],
    ["<p>𝔄 é</p>", 0, 10],
    ["a\ud800b", 1, 2],
    ["x".repeat(200_000) + "𝔅", 5, 200_002],
  ])("of %#: FNV-1a over its UTF-16 units", async (text, start, end) => {
    expect(await stretchHash(text, start, end, alwaysDue)).toBe(hashOf(text, start, end));
  });
});

describe("the changes from one saved state to the next", () => {
  it.each(changeTable.cases)("$name", async ({ base, next, changes }) => {
    const found = await stateChanges(base, shareUnchanged(base, next), { textChangeFrom: 5 });
    expect(found).toEqual(changes);
  });

  type Edit = [string, (workspace: WorkspaceState) => WorkspaceState];
  const withNote =
    (at: number, change: (note: Note) => Partial<Note>): Edit[1] =>
    (workspace) => ({
      ...workspace,
      notes: workspace.notes.map((note, i) => (i === at ? { ...note, ...change(note) } : note)),
    });
  const edits: Edit[] = [
    [
      "a renamed note",
      withNote(0, () => ({ title: "Renamed", updatedAt: "2026-02-01T00:00:00.000Z" })),
    ],
    ["a note added in front", (w) => ({ ...w, notes: [{ ...w.notes[0], id: "new" }, ...w.notes] })],
    ["a note deleted", (w) => ({ ...w, notes: w.notes.slice(1) })],
    [
      "a key gone and one added",
      ({ activeNoteId: _, ...w }) => ({ ...w, further: [1] }) as WorkspaceState,
    ],
    ["a font size", (w) => ({ ...w, editorFontSize: 20 })],
  ];
  const bodyEdits: Edit[] = [
    ["a character typed first", withNote(5, (n) => ({ bodyHtml: "x" + n.bodyHtml }))],
    [
      "a character typed in the middle",
      withNote(5, (n) => ({
        bodyHtml: n.bodyHtml.slice(0, 1_500_001) + "\n" + n.bodyHtml.slice(1_500_001),
      })),
    ],
    ["a character removed last", withNote(5, (n) => ({ bodyHtml: n.bodyHtml.slice(0, -1) }))],
    [
      "a pair typed between pairs",
      withNote(5, (n) => {
        const at = n.bodyHtml.indexOf("𝔄𝔄") + 2;
        return { bodyHtml: n.bodyHtml.slice(0, at) + "𝔅" + n.bodyHtml.slice(at) };
      }),
    ],
    [
      "a pair's second half changed",
      withNote(5, (n) => {
        const at = n.bodyHtml.indexOf("𝔄") + 1;
        return { bodyHtml: n.bodyHtml.slice(0, at) + "\udd05" + n.bodyHtml.slice(at + 1) };
      }),
    ],
    ["a body replaced", withNote(5, () => ({ bodyHtml: "<p>short</p>" }))],
  ];
  const cases = [
    ...storedWorkspaces.flatMap(([name, workspace]) =>
      edits
        .slice(workspace.notes.length > 0 ? 0 : 3)
        .map((edit) => [name, edit, workspace] as const),
    ),
    ...[...edits, ...bodyEdits].map((edit) => ["a large workspace", edit, large] as const),
  ].map(([name, [edit, change], base]) => [`${name}, ${edit}`, base, change] as const);

  it.each(cases)(
    "%s: applied to the saved value they give the next",
    { timeout: 30_000 },
    async (_name, base, edit) => {
      const next = edit(base);
      const changes = await stateChanges(base, next, { pacer: alwaysDue });
      const sent = JSON.stringify(changes);
      const plain = (value: unknown) => JSON.parse(JSON.stringify(value));
      expect(appliedChanges(plain(base), plain(changes))).toEqual(plain(next));
      // The long body never travels whole unless it was replaced.
      if (next.notes[5]?.bodyHtml.length > 1000) expect(sent.length).toBeLessThan(10_000);
    },
  );
});

describe("a long text made as another with a stretch replaced", () => {
  const joined = {
    text: "<p>𝔄 first</p>".repeat(10_000) + "<p>middle</p>" + "<p>last 𝔅</p>".repeat(10_000),
  };
  const whole = joined.text;
  const at = whole.indexOf("<p>middle</p>");
  const made = (start: number, end: number, middle: string): MadeText => ({
    text: whole.slice(0, start) + middle + whole.slice(end),
    splice: { joined, start, end, middle },
  });
  const unmade = (text: string) => ({ text, splice: undefined });
  const state = (bodyHtml: string) => ({ notes: [{ id: "n", bodyHtml }] });
  it.each<[string, () => [{ text: string; splice?: TextSplice }, MadeText]]>([
    ["from the whole text", () => [made(0, 0, ""), made(at, at + 13, "<p>middleX</p>")]],
    ["back to the whole text", () => [made(at, at + 13, "<p>middleX</p>"), made(0, 0, "")]],
    [
      "both typed into, the later one further on",
      () => [made(at, at + 13, "<p>middleX</p>"), made(at, whole.length - 12, "<p>m</p><p>y</p>")],
    ],
    [
      "both typed into, the later one before",
      () => [made(at + 13, at + 25, "<p>𝔄</p>"), made(at - 13, at, "")],
    ],
    [
      "of the same length, as a label switched",
      () => [made(at, at + 13, "<p>Rule</p>"), made(at, at + 13, "<p>Fact</p>")],
    ],
    [
      "the earlier one not made",
      () => [
        unmade(whole.slice(0, at) + "<p>other</p>" + whole.slice(at)),
        made(at, at, "<p>n</p>"),
      ],
    ],
    [
      "the earlier one made from another joined text",
      () => [
        { ...made(0, 0, ""), splice: { ...made(0, 0, "").splice, joined: { text: whole } } },
        made(at, at, "<p>new</p>"),
      ],
    ],
  ])("%s: the change found holds the later text", async (_, texts) => {
    const [before, after] = texts();
    const changes = await stateChanges(state(before.text), state(after.text), {
      pacer: alwaysDue,
      madeAt: () => ({ before: before.splice, after: after.splice }),
    });
    expect(appliedChanges(state(before.text), changes)).toEqual(state(after.text));
    expect(JSON.stringify(changes).length).toBeLessThan(whole.length / 2);
  });

  it("names the stretch a splice replaced, without comparing the texts", async () => {
    const [before, after] = [made(at, at + 13, "<p>Rule</p>"), made(at, at + 13, "<p>Fact</p>")];
    const changes = await stateChanges(state(before.text), state(after.text), {
      pacer: alwaysDue,
      madeAt: () => ({ before: before.splice, after: after.splice }),
    });
    expect(changes).toEqual([
      ["same", ["notes", 0, "id"], "n"],
      [
        "text",
        ["notes", 0, "bodyHtml"],
        at,
        at + 11,
        "<p>Fact</p>",
        before.text.length,
        hashOf(before.text, at, at + 11),
      ],
    ]);
    const same = await stateChanges(state(after.text), state(after.text), {
      madeAt: () => ({ before: after.splice, after: after.splice }),
    });
    expect(same).toEqual([]);
  });
});

describe("a long text answered at load", () => {
  const joined = {
    text: "<p>𝔄 first</p>".repeat(10_000) + "<p>middle</p>" + "<p>last 𝔅</p>".repeat(10_000),
  };
  const whole = joined.text;
  const at = whole.indexOf("<p>middle</p>");
  const state = (bodyHtml: string) => ({ notes: [{ id: "n", bodyHtml }] });
  it.each([
    ["the text the editor's joined text holds", whole],
    ["another text than the editor's", whole.replace("<p>last 𝔅</p>", "<p>last</p>")],
  ])("holding %s: the change found holds the later text", async (_, stored) => {
    const answered = JSON.parse(JSON.stringify(stored)) as string;
    const splice = { joined, start: at, end: at + 13, middle: "<p>middleX</p>" };
    const typed = whole.slice(0, at) + splice.middle + whole.slice(at + 13);
    const changes = await stateChanges(state(answered), state(typed), {
      pacer: alwaysDue,
      madeAt: () => ({ after: splice }),
      baseAnswered: true,
    });
    expect(appliedChanges(state(answered), changes)).toEqual(state(typed));
    expect(JSON.stringify(changes).length).toBeLessThan(whole.length / 2);
  });
});

describe("the state sender", () => {
  function fakeStore(
    answers: ((args: { base: number; changes: StateChange[] }) => unknown)[] = [],
  ) {
    const sent: { base: number; changes: StateChange[] }[] = [];
    let generation = 0;
    const sender = createStateSender(async (parts) => {
      const chunks: Uint8Array[] = [];
      for await (const part of parts) chunks.push(part);
      const text = new TextDecoder().decode(Buffer.concat(chunks));
      const args = JSON.parse(text) as { base: number; changes: StateChange[] };
      sent.push(args);
      const answer = answers.shift();
      if (answer) return answer(args);
      return ++generation;
    });
    const send = (state: unknown, body?: MadeText) =>
      sender.send({ state, body: body && { noteId: "n", ...body } });
    return { send, loaded: sender.loaded, sent };
  }

  it("sends the whole state first, then what changed since the last confirmed save", async () => {
    const { send, sent } = fakeStore([
      () => 7,
      () => 8,
      () => Promise.reject("No space left on device (os error 28)"),
      () => 9,
    ]);
    const first = { version: 3, notes: [], editorFontSize: 16 };
    const second = { ...first, editorFontSize: 17 };
    const third = { ...second, editorFontSize: 18 };
    await send(first);
    await send(second);
    await expect(send(third)).rejects.toBe("No space left on device (os error 28)");
    // After a failure nothing is known to be held: the whole state again.
    await send(third);
    expect(sent).toEqual([
      { base: 0, changes: [["set", [], first]] },
      { base: 7, changes: [["set", ["editorFontSize"], 17]] },
      { base: 8, changes: [["set", ["editorFontSize"], 18]] },
      { base: 0, changes: [["set", [], third]] },
    ]);
  });

  it("sends the whole state at once when the store no longer holds the base", async () => {
    const { send, sent } = fakeStore([() => 3, () => Promise.reject(stateBaseGone), () => 4]);
    await send({ a: 1 });
    await send({ a: 2 });
    expect(sent.map((s) => s.base)).toEqual([0, 3, 0]);
    expect(sent[2].changes).toEqual([["set", [], { a: 2 }]]);
  });

  // As the shell answers it: nothing in it is shared with the page's workspace.
  const answered = () =>
    JSON.parse(
      JSON.stringify({
        version: "3",
        notes: [{ id: "n", title: "T", bodyHtml: "<p>b</p>" }],
        uploads: [
          { id: "old", uploadedAt: "2026-01-01T00:00:00.000Z" },
          { id: "new", uploadedAt: "2026-02-01T00:00:00.000Z" },
        ],
        extra: [0.1, 1e21],
      }),
    ) as Record<string, unknown>;

  it("builds the first save on the state answered at load, with the load's repairs and the uploads list's reordering", async () => {
    const { send, loaded, sent } = fakeStore();
    const answer = answered();
    loaded(answer);
    const { workspace } = readStoredWorkspace(answer);
    // The uploads list orders the array in place, newest first.
    listedUploads(workspace.uploads);
    await send(workspace);
    await send({ ...workspace, editorFontSize: 20 });

    expect(answer).toEqual(answered());
    expect(sent.map((s) => s.base)).toEqual([0, 1]);
    expect(JSON.stringify(sent[0].changes)).not.toContain("<p>b</p>");
    const first = appliedChanges(answered() as never, sent[0].changes);
    expect(first).toEqual(JSON.parse(JSON.stringify(workspace)));
    expect((first as WorkspaceState).uploads.map((upload) => upload.id)).toEqual(["new", "old"]);
  });

  it("sends the whole state when the shell did not keep the state it answered", async () => {
    const { send, loaded, sent } = fakeStore([() => Promise.reject(stateBaseGone), () => 4]);
    loaded(answered());
    const { workspace } = readStoredWorkspace(answered());
    await send(workspace);
    expect(sent.map((s) => s.base)).toEqual([0, 0]);
    expect(sent[0].changes).toContainEqual(["set", ["version"], 3]);
    expect(sent[1].changes).toEqual([["set", [], JSON.parse(JSON.stringify(workspace))]]);
  });

  it("sends a made body's stretch, and compares a body set by other means as it stands", async () => {
    const joined = { text: "<p>a</p>".repeat(20_000) };
    const at = 80_000;
    const made = (middle: string): MadeText => ({
      text: joined.text.slice(0, at) + middle + joined.text.slice(at + 8),
      splice: { joined, start: at, end: at + 8, middle },
    });
    const workspace = (bodyHtml: string) => ({ notes: [{ id: "n", bodyHtml }] });
    const [rule, fact] = [made("<p>Rule</p>"), made("<p>Fact</p>")];
    const other = fact.text.replace("<p>Fact</p>", "<p>Fact!</p>");
    const { send, sent } = fakeStore();
    await send(workspace(rule.text), rule);
    await send(workspace(fact.text), fact);
    await send(workspace(other), fact);
    const path = ["notes", 0, "bodyHtml"];
    const same = ["same", ["notes", 0, "id"], "n"];
    expect(sent[1].changes).toEqual([
      same,
      ["text", path, at, at + 11, "<p>Fact</p>", rule.text.length, hashOf(rule.text, at, at + 11)],
    ]);
    expect(sent[2].changes).toEqual([
      same,
      ["text", path, at + 7, at + 7, "!", fact.text.length, hashOf(fact.text, at + 7, at + 7)],
    ]);
  });
});
