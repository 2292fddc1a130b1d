// Loading the workspace from the shell and sending it back.
import { invokeCommand, invokeEncodedCommand, isInsideShell } from "../shell/core";
import { readStoredWorkspace, type StoredReading } from "./readStored";
import { defaultWorkspace, type WorkspaceState } from "./record";
import type { WorkspaceSaver } from "./saver";
import { createStateSender, type SavedState } from "./stateSender";

declare global {
  interface Window {
    /** The load's request, made by the start page before the interface's script has loaded. */
    __storedWorkspaceRequest?: Promise<unknown>;
  }
}

const stateSender = createStateSender((parts) =>
  invokeEncodedCommand("save_tessivar_state_changes", parts),
);

/** A workspace to save, and the body the editor last made in it. */
export interface SavedWorkspace extends SavedState {
  state: WorkspaceState;
}

/**
 * Stores the whole record; rejects with the shell's error text. Only what changed since the last
 * stored record, or since the one loaded, travels. Outside the shell every save is skipped.
 */
export function sendWorkspace(saved: SavedWorkspace): Promise<unknown> {
  if (!isInsideShell()) return Promise.resolve();
  return stateSender.send(saved);
}

interface StoredRequest {
  /** Settles once the answer is in. */
  settled: Promise<void>;
  answer?: { stored: unknown } | { failed: true };
  reading?: StoredReading;
}

let pending: StoredRequest | null = null;

function startRequest(): StoredRequest {
  const early = window.__storedWorkspaceRequest;
  delete window.__storedWorkspaceRequest;
  const request: StoredRequest = { settled: Promise.resolve() };
  request.settled = (early ?? invokeCommand("get_tessivar_state")).then(
    (stored) => void (request.answer = { stored }),
    () => void (request.answer = { failed: true }),
  );
  return request;
}

/** The reading once answered: the stored workspace, or the default one when it cannot be read. */
function readingOf(request: StoredRequest): StoredReading | null {
  if (!request.answer) return null;
  request.reading ??=
    "stored" in request.answer
      ? readStoredWorkspace(request.answer.stored)
      : { workspace: defaultWorkspace(), saveAtOnce: false };
  return request.reading;
}

/**
 * Asks the shell for the stored workspace at once (or takes the start page's request), so that
 * the file is read while the interface loads; the next load takes this answer. Settles once the
 * answer is in.
 */
export function requestStoredWorkspace(): Promise<void> {
  if (!isInsideShell()) return Promise.resolve();
  pending ??= startRequest();
  return pending.settled;
}

/**
 * The stored workspace as the next load reads it, when the shell has answered already; null
 * before. The same reading on every call, so that a first render can show it.
 */
export function answeredWorkspace(): StoredReading | null {
  return pending && readingOf(pending);
}

/** The default workspace outside the shell or when the stored state cannot be read. */
export async function loadWorkspace(
  saver: WorkspaceSaver<SavedWorkspace>,
): Promise<WorkspaceState> {
  if (!isInsideShell()) return defaultWorkspace();
  const request = pending ?? startRequest();
  pending = null;
  await request.settled;
  if (request.answer && "stored" in request.answer) stateSender.loaded(request.answer.stored);
  const { workspace, saveAtOnce } = readingOf(request)!;
  if (saveAtOnce) saver.saveNow({ state: workspace });
  return workspace;
}
