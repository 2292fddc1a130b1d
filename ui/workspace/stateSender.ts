// Sends each saved state as what changed since the last state the shell holds: at first the state
// it answered at load, then the last one it confirmed. When the shell holds no such state (it
// could not keep the loaded one, a save failed, or its copy differs from the page's), the whole
// state goes. The saver sends one save at a time, each building on the one before.
import { jsonParts } from "./jsonParts";
import { stateChanges, type StateChange } from "./stateChanges";

/** The shell's answer to changes whose base it no longer holds, or that do not fit it. */
export const stateBaseGone = "the state these changes build on is no longer held";

/** Sends the encoded arguments of one save; answers the generation the shell now holds. */
export type SendChanges = (parts: AsyncIterable<Uint8Array>) => Promise<unknown>;

/** The generation under which the shell holds the state it answered at load. */
const loadedGeneration = 0;

export interface StateSender {
  /** Called only once the save before it has settled. */
  send(state: unknown): Promise<void>;
  /**
   * Makes `answer`, the state the shell answered at load, the base of the next save; called
   * before the first. The page must never change `answer` or anything in it.
   */
  loaded(answer: unknown): void;
}

export function createStateSender(sendChanges: SendChanges): StateSender {
  let held: { state: unknown; generation: number } | null = null;

  async function send(state: unknown): Promise<void> {
    const base = held;
    // Until this save is confirmed, nothing is known to be held.
    held = null;
    const changes: StateChange[] = base
      ? await stateChanges(base.state, state, {
          baseAnswered: base.generation === loadedGeneration,
        })
      : [["set", [], state]];
    let generation: unknown;
    try {
      generation = await sendChanges(jsonParts({ base: base?.generation ?? 0, changes }));
    } catch (error) {
      if (base && error === stateBaseGone) return send(state);
      throw error;
    }
    held = { state, generation: Number(generation) };
  }

  return {
    send,
    loaded(answer) {
      held = { state: answer, generation: loadedGeneration };
    },
  };
}
