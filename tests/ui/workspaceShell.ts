// The shell stand-in for the workspace: answers its load, records its saves and close hooks.
import type { WorkspaceState } from "../../ui/workspace/record";
import { installFakeShell as installShell, removeFakeShell } from "./shell/fake_shell";

type CloseHook = () => unknown;

export interface FakeShell {
  calls: string[];
  saves: WorkspaceState[];
  closeHooks: CloseHook[];
  /** Replaces the answer to each later save. */
  answerSavesWith(answer: () => Promise<unknown>): void;
}

export function installFakeShell(
  answerLoad: () => Promise<unknown>,
  { withPublicObject = true } = {},
): FakeShell {
  let answerSave: () => Promise<unknown> = () => Promise.resolve(null);
  const saves: WorkspaceState[] = [];
  const closeHooks: CloseHook[] = [];
  const recorded = installShell(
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
