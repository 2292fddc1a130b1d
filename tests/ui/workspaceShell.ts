// The shell stand-in for the workspace: answers its load, records its saves and close hooks.
import type { WorkspaceState } from "../../ui/workspace/record";
import { installFakeShell, removeFakeShell } from "../fakeShell.mjs";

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
  const recorded = installFakeShell(
    ({ name, args }) => {
      if (name === "get_tessivar_state") return answerLoad();
      if (name === "save_tessivar_state") {
        saves.push(structuredClone((args as { state: WorkspaceState }).state));
        return answerSave();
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
