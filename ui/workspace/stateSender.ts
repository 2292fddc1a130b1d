// Sends each saved state as what changed since the last state the shell holds: at first the state
// it answered at load, then the last one it confirmed. When the shell holds no such state (it
// could not keep the loaded one, a save failed, or its copy differs from the page's), the whole
// state goes. The saver sends one save at a time, each building on the one before.
import { isRecord } from "../common/isRecord";
import { jsonParts } from "./jsonParts";
import type { Note } from "./record";
import { stateChanges, type StateChange, type StatePath } from "./stateChanges";
import type { MadeText, TextSplice } from "./textSplices";

/** The shell's answer to changes whose base it no longer holds, or that do not fit it. */
export const stateBaseGone = "the state these changes build on is no longer held";

/** Sends the encoded arguments of one save; answers the generation the shell now holds. */
export type SendChanges = (parts: AsyncIterable<Uint8Array>) => Promise<unknown>;

/** The generation under which the shell holds the state it answered at load. */
const loadedGeneration = 0;

/** The body of the note `noteId` as the editor made it. */
export interface NoteBodyMade extends MadeText {
  noteId: string;
}

/** A state to save, and the body the editor last made in it. */
export interface SavedState {
  state: unknown;
  body?: NoteBodyMade;
}

/** How the text at `path` of `saved` was made, when it is the body the editor last made. */
function bodyMadeAt({ state, body }: SavedState, path: StatePath): TextSplice | undefined {
  if (!body || path.length !== 3 || path[0] !== "notes" || path[2] !== "bodyHtml") return;
  const notes = isRecord<{ notes?: unknown }>(state) ? state.notes : undefined;
  const note: unknown = Array.isArray(notes) ? notes[path[1] as number] : undefined;
  if (!isRecord<Note>(note) || note.id !== body.noteId) return;
  // A body set since by other means than the editor is not the one made.
  const stored: unknown = note.bodyHtml;
  return typeof stored === "string" && stored.length === body.text.length ? body.splice : undefined;
}

export interface StateSender {
  /** Called only once the save before it has settled. */
  send(saved: SavedState): Promise<void>;
  /**
   * Makes `answer`, the state the shell answered at load, the base of the next save; called
   * before the first. The page must never change `answer` or anything in it.
   */
  loaded(answer: unknown): void;
}

export function createStateSender(sendChanges: SendChanges): StateSender {
  let held: { saved: SavedState; generation: number } | null = null;

  async function send(saved: SavedState): Promise<void> {
    const base = held;
    const { state } = saved;
    // Until this save is confirmed, nothing is known to be held.
    held = null;
    const changes: StateChange[] = base
      ? await stateChanges(base.saved.state, state, {
          madeAt: (path) => ({
            before: bodyMadeAt(base.saved, path),
            after: bodyMadeAt(saved, path),
          }),
          baseAnswered: base.generation === loadedGeneration,
        })
      : [["set", [], state]];
    let generation: unknown;
    try {
      generation = await sendChanges(jsonParts({ base: base?.generation ?? 0, changes }));
    } catch (error) {
      if (base && error === stateBaseGone) return send(saved);
      throw error;
    }
    held = { saved, generation: Number(generation) };
  }

  return {
    send,
    loaded(answer) {
      held = { saved: { state: answer }, generation: loadedGeneration };
    },
  };
}
