// The debounced whole-workspace save.
import type { WorkspaceState } from "./record";

const saveDelayMs = 450;

export interface WorkspaceSaver {
  /** Restarts the quiet period; when it ends, `state` is sent. */
  schedule(state: WorkspaceState): void;
  /** Sends `state` at once, leaving a pending save alone. */
  saveNow(state: WorkspaceState): void;
  /** Sends a pending save at once and settles when every save sent so far has. */
  flush(): Promise<void>;
}

/** Rejected saves are ignored: the next change sends the whole record again. */
export function createWorkspaceSaver(
  send: (state: WorkspaceState) => Promise<unknown>,
): WorkspaceSaver {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let pending: WorkspaceState | undefined;
  const inFlight = new Set<Promise<void>>();

  function saveNow(state: WorkspaceState) {
    const settled = new Promise<unknown>((resolve) => resolve(send(state))).then(
      () => undefined,
      () => undefined,
    );
    inFlight.add(settled);
    void settled.then(() => inFlight.delete(settled));
  }

  function sendPending() {
    clearTimeout(timer);
    timer = undefined;
    if (pending === undefined) return;
    const state = pending;
    pending = undefined;
    saveNow(state);
  }

  return {
    schedule(state) {
      clearTimeout(timer);
      pending = state;
      timer = setTimeout(sendPending, saveDelayMs);
    },
    saveNow,
    async flush() {
      sendPending();
      await Promise.all(inFlight);
    },
  };
}
