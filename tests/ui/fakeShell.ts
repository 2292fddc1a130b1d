// A stand-in for the desktop shell's page objects, recording every command.
import type { WorkspaceState } from "../../ui/workspace/record";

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
  const shell: FakeShell = {
    calls: [],
    saves: [],
    closeHooks: [],
    answerSavesWith(answer) {
      answerSave = answer;
    },
  };
  if (withPublicObject) window.__SHELL__ = {};
  window.__SHELL_BRIDGE__ = {
    invoke(name, args) {
      shell.calls.push(name);
      if (name === "get_tessivar_state") return answerLoad();
      if (name === "save_tessivar_state") {
        shell.saves.push(structuredClone((args as { state: WorkspaceState }).state));
        return answerSave();
      }
      return Promise.reject(`unknown command ${name}`);
    },
    onCloseRequested(hook) {
      shell.closeHooks.push(hook);
    },
  };
  return shell;
}

export function removeFakeShell() {
  delete window.__SHELL__;
  delete window.__SHELL_BRIDGE__;
}
