// Loading the workspace from the shell and sending it back.
import { invokeCommand, isInsideShell } from "../shell/core";
import { readStoredWorkspace } from "./readStored";
import { defaultWorkspace, type WorkspaceState } from "./record";
import type { WorkspaceSaver } from "./saver";

/** Outside the shell every save is skipped. */
export function sendWorkspace(state: WorkspaceState): Promise<unknown> {
  if (!isInsideShell()) return Promise.resolve();
  return invokeCommand("save_tessivar_state", { state });
}

/** The default workspace outside the shell or when the stored state cannot be read. */
export async function loadWorkspace(saver: WorkspaceSaver): Promise<WorkspaceState> {
  if (!isInsideShell()) return defaultWorkspace();
  let stored: unknown;
  try {
    stored = await invokeCommand("get_tessivar_state");
  } catch {
    return defaultWorkspace();
  }
  const { workspace, saveAtOnce } = readStoredWorkspace(stored);
  if (saveAtOnce) saver.saveNow(workspace);
  return workspace;
}
