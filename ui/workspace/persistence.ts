// Loading the workspace from the shell and sending it back.
import { invokeCommand, invokeEncodedCommand, isInsideShell } from "../shell/core";
import { readStoredWorkspace } from "./readStored";
import { defaultWorkspace, type WorkspaceState } from "./record";
import type { WorkspaceSaver } from "./saver";
import { createStateSender } from "./stateSender";

const stateSender = createStateSender((parts) =>
  invokeEncodedCommand("save_tessivar_state_changes", parts),
);

/**
 * Stores the whole record; rejects with the shell's error text. Only what changed since the last
 * stored record, or since the one loaded, travels. Outside the shell every save is skipped.
 */
export function sendWorkspace(state: WorkspaceState): Promise<unknown> {
  if (!isInsideShell()) return Promise.resolve();
  return stateSender.send(state);
}

let storedRequest: Promise<unknown> | null = null;

/**
 * Asks the shell for the stored workspace at once, so that the file is read while the interface
 * renders its first screen; the next load takes this answer.
 */
export function requestStoredWorkspace(): void {
  if (!isInsideShell() || storedRequest !== null) return;
  storedRequest = invokeCommand("get_tessivar_state");
  // A failure is the load's to handle, once it takes the answer.
  storedRequest.catch(() => undefined);
}

/** The default workspace outside the shell or when the stored state cannot be read. */
export async function loadWorkspace(saver: WorkspaceSaver): Promise<WorkspaceState> {
  if (!isInsideShell()) return defaultWorkspace();
  const request = storedRequest ?? invokeCommand("get_tessivar_state");
  storedRequest = null;
  let stored: unknown;
  try {
    stored = await request;
  } catch {
    return defaultWorkspace();
  }
  stateSender.loaded(stored);
  const { workspace, saveAtOnce } = readStoredWorkspace(stored);
  if (saveAtOnce) saver.saveNow(workspace);
  return workspace;
}
