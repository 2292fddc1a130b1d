// Sends each saved state as what changed since the last one the shell confirmed, which the shell
// holds; the first save, and any after a failure, sends the whole state. One save at a time, in
// the order they were asked for, each building on the one before.
import { jsonParts } from "./jsonParts";
import { stateChanges, type StateChange } from "./stateChanges";

/** The shell's answer to changes whose base it no longer holds. */
export const stateBaseGone = "the state these changes build on is no longer held";

/** Sends the encoded arguments of one save; answers the generation the shell now holds. */
export type SendChanges = (parts: AsyncIterable<Uint8Array>) => Promise<unknown>;

export function createStateSender(sendChanges: SendChanges): (state: unknown) => Promise<void> {
  let held: { state: unknown; generation: number } | null = null;
  let queue: Promise<unknown> = Promise.resolve();

  async function sendOnce(state: unknown): Promise<void> {
    const base = held;
    // Until this save is confirmed, nothing is known to be held.
    held = null;
    const changes: StateChange[] = base
      ? await stateChanges(base.state, state)
      : [["set", [], state]];
    let generation: unknown;
    try {
      generation = await sendChanges(jsonParts({ base: base?.generation ?? 0, changes }));
    } catch (error) {
      if (base && error === stateBaseGone) return sendOnce(state);
      throw error;
    }
    held = { state, generation: Number(generation) };
  }

  return (state) => {
    const sent = queue.then(() => sendOnce(state));
    queue = sent.catch(() => undefined);
    return sent;
  };
}
