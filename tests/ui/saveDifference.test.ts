// Proof by difference: long random runs of edits, each saved through the page's change computation
// and the store's own commands (build/tests/native/store_commands), with failures injected at
// random saves. After every save the state file must hold exactly the bytes a whole save of the
// page's record writes. A difference fails with the seed that made it.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { createInterface } from "node:readline";
import { resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  withFontSizeChanged,
  withNoteChanged,
  withNoteCreated,
  withNoteDeleted,
  withNoteSelected,
} from "../../ui/notes/lifecycle";
import { defaultWorkspace, type Note, type WorkspaceState } from "../../ui/workspace/record";
import { createStateSender } from "../../ui/workspace/stateSender";
import { newestFirst } from "../../ui/workspace/uploadOrder";

// The tests run from ui/.
const storeCommands = resolve("../build/tests/native/store_commands");
const seeds = [20261217, 7, 99];
const steps = Number(process.env.SAVE_DIFFERENCE_STEPS ?? 250);

interface StoreAnswer {
  value?: unknown;
  error?: string;
  file?: string | null;
  text?: string;
}

// The store's commands, one line of JSON each way.
function startStore() {
  const child = spawn(storeCommands, [], { stdio: ["pipe", "pipe", "inherit"] });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  return {
    async ask(request: object): Promise<StoreAnswer> {
      child.stdin.write(JSON.stringify(request) + "\n");
      const line = await lines.next();
      if (line.done) throw new Error("the store's commands ended");
      return JSON.parse(line.value) as StoreAnswer;
    },
    close: () => new Promise<void>((done) => child.on("exit", () => done()).stdin.end()),
  };
}

// A small generator of its own, so that a seed makes the same run everywhere.
function randomFrom(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n: number) => Math.floor(next() * n);
  return { next, below, pick: <T>(items: readonly T[]): T => items[below(items.length)] };
}
type Random = ReturnType<typeof randomFrom>;

const hostileTitles = [
  'Quote " and back\\slash',
  "Tab\tnew\nline\r\u0000 NUL \u0001\u001f",
  "😀 𝔄 e\u0301 \u2028\u2029 \uFEFF",
  "</script><img src=x onerror=alert(1)>",
  "عربى עברית \u202Eevil",
  "\\ud800 as text, '\\u0000'",
  "",
  "x".repeat(5000),
];
const typed = ["a", " ", "é", "😀", "𝔄𝔄", "<br>", '"', "\\", "\n", "\u0000", "word "];

// A place in the text between two characters, never inside a surrogate pair.
function placeIn(text: string, random: Random): number {
  let at = random.below(text.length + 1);
  const code = text.charCodeAt(at - 1);
  if (at > 0 && at < text.length && code >= 0xd800 && code <= 0xdbff) at -= 1;
  return at;
}

function randomEdit(workspace: WorkspaceState, random: Random, step: number): WorkspaceState {
  const notes = workspace.notes.filter((note): note is Note => typeof note === "object");
  const note = notes.length > 0 ? random.pick(notes) : undefined;
  const kind = note ? random.below(10) : 0;
  if (kind === 0) return withNoteCreated(workspace);
  if (!note) return workspace;
  const body = note.bodyHtml;
  switch (kind) {
    case 1:
      return withNoteChanged(workspace, note.id, { title: random.pick(hostileTitles) + step });
    case 2:
    case 3: {
      const at = placeIn(body, random);
      const text = random.pick(typed).repeat(1 + random.below(3));
      return withNoteChanged(workspace, note.id, {
        bodyHtml: body.slice(0, at) + text + body.slice(at),
      });
    }
    case 4: {
      const [from, to] = [placeIn(body, random), placeIn(body, random)].sort((a, b) => a - b);
      return withNoteChanged(workspace, note.id, {
        bodyHtml: body.slice(0, from) + body.slice(to),
      });
    }
    case 5: {
      const [from, to] = [placeIn(body, random), placeIn(body, random)].sort((a, b) => a - b);
      const span =
        '<span class="inline-tag-custom" data-label-type="builtin" data-builtin-label="rule" ' +
        `data-label-name="Rule">${body.slice(from, to)}</span>`;
      return withNoteChanged(workspace, note.id, {
        bodyHtml: body.slice(0, from) + span + body.slice(to),
      });
    }
    case 6:
      return random.below(3) === 0 ? withNoteDeleted(workspace, note.id) : workspace;
    case 7:
      return withFontSizeChanged(workspace, random.pick([-3, -1, 1, 2, 20]));
    case 8: {
      const label = { id: `lbl-${step}`, name: random.pick(hostileTitles), color: "#aa3300" };
      const labels = workspace.customLabels;
      return {
        ...workspace,
        customLabels:
          labels.length > 0 && random.below(2) === 0
            ? labels.filter((_, at) => at !== random.below(labels.length))
            : [...labels, label],
      };
    }
    default: {
      if (random.below(2) === 0) return withNoteSelected(workspace, note.id);
      const uploadedAt = new Date(Date.UTC(2026, 0, 1 + random.below(30))).toISOString();
      const upload = { id: `up-${step}`, name: "a.pdf", path: `/u/${step}.pdf`, uploadedAt };
      return { ...workspace, uploads: newestFirst([...workspace.uploads, upload]) };
    }
  }
}

function deepFreeze(value: unknown): void {
  if (typeof value !== "object" || value === null || Object.isFrozen(value)) return;
  Object.freeze(value);
  for (const member of Object.values(value)) deepFreeze(member);
}

type Failure = "none" | "lost on the way" | "answer lost" | "disk full" | "saved by another caller";

describe("the state file after every save", () => {
  let store: ReturnType<typeof startStore>;
  beforeAll(() => {
    if (!existsSync(storeCommands))
      throw new Error(`build the native side first: ${storeCommands}`);
    store = startStore();
  });
  afterAll(() => store.close());

  it.each(seeds)(
    "holds the page's record written whole, seed %i",
    { timeout: 120_000 },
    async (seed) => {
      const random = randomFrom(seed);
      let failure: Failure = "none";
      let lastFile: string | null | undefined;
      const sender = createStateSender(async (parts) => {
        let args = "";
        const decoder = new TextDecoder();
        for await (const part of parts) args += decoder.decode(part, { stream: true });
        if (failure === "lost on the way") throw "the call did not reach the shell";
        const request = JSON.parse(args) as object;
        const answer = await store.ask({
          command: "save_tessivar_state_changes",
          args: request,
          page: `page-${seed}`,
          failWrite: failure === "disk full",
        });
        lastFile = answer.file;
        if (answer.error !== undefined) throw answer.error;
        if (failure === "answer lost") throw "the answer did not reach the page";
        return answer.value;
      });
      const long = "<p>Rule 𝔄 “62019CJ0311” § é</p>".repeat(3000);
      let workspace: WorkspaceState = {
        ...defaultWorkspace(),
        notes: [{ ...withNoteCreated(defaultWorkspace()).notes[0], bodyHtml: long }],
      };
      const failures: Failure[] = [
        "lost on the way",
        "answer lost",
        "disk full",
        "saved by another caller",
      ];
      for (let step = 0; step < steps; ++step) {
        workspace = randomEdit(workspace, random, step);
        deepFreeze(workspace);
        failure = random.below(6) === 0 ? random.pick(failures) : "none";
        if (failure === "saved by another caller") {
          const other = await store.ask({
            command: "save_tessivar_state",
            args: { state: { step } },
          });
          expect(other.error).toBeUndefined();
        }
        // A failed save is tried again, as the saver does, until it lands.
        for (;;) {
          try {
            await sender.send({ state: workspace });
            break;
          } catch {
            failure = "none";
          }
        }
        const whole = await store.ask({ pretty: JSON.parse(JSON.stringify(workspace)) });
        if (lastFile !== whole.text) {
          expect.fail(`seed ${seed}, step ${step}: the state file differs from the whole record`);
        }
      }
    },
  );
});
