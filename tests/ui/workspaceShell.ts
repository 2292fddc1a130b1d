// The shell stand-in for the workspace: answers its load, records its saves and close hooks.
import type { WorkspaceState } from "../../ui/workspace/record";
import type { StateChange } from "../../ui/workspace/stateChanges";
import { stateBaseGone } from "../../ui/workspace/stateSender";
import { installFakeShell, removeFakeShell } from "../fakeShell.mjs";
import { appliedChanges } from "./appliedChanges";

type CloseHook = () => unknown;

export interface WorkspaceShell {
  calls: string[];
  saves: WorkspaceState[];
  closeHooks: CloseHook[];
  /** Replaces the answer to each later save. */
  answerSavesWith(answer: () => Promise<unknown>): void;
}

export function installWorkspaceShell(
  answerLoad: () => Promise<unknown>,
  { withPublicObject = true } = {},
): WorkspaceShell {
  let answerSave: () => Promise<unknown> = () => Promise.resolve(null);
  const saves: WorkspaceState[] = [];
  const closeHooks: CloseHook[] = [];
  // The state held for the page's next changes, as the store holds it: the one answered at load
  // (generation 0), then the last one saved.
  let held: { value: unknown; generation: number } | null = null;
  let generations = 0;
  const recorded = installFakeShell(
    ({ name, args }) => {
      if (name === "get_tessivar_state") {
        held = null;
        return answerLoad().then((answer) => {
          held = { value: structuredClone(answer), generation: 0 };
          return answer;
        });
      }
      if (name === "save_tessivar_state") {
        held = null;
        saves.push(structuredClone((args as { state: WorkspaceState }).state));
        return answerSave();
      }
      if (name === "save_tessivar_state_changes") {
        const { base, changes } = args as { base: number; changes: StateChange[] };
        const [first] = changes;
        const fromNothing = base === 0 && first?.[0] === "set" && first[1].length === 0;
        if (!fromNothing && base !== held?.generation) return Promise.reject(stateBaseGone);
        const state = appliedChanges(fromNothing ? null : (held!.value as never), changes);
        held = null;
        saves.push(state as WorkspaceState);
        return answerSave().then(() => {
          held = { value: state, generation: ++generations };
          return held.generation;
        });
      }
      throw `unknown command ${name}`;
    },
    { withPublicObject, onCloseRequested: (hook) => closeHooks.push(hook) },
  );
  return {
    get calls() {
      return recorded.map((call) => call.name);
    },
    saves,
    closeHooks,
    answerSavesWith(answer) {
      answerSave = answer;
    },
  };
}

export { removeFakeShell };
