// The debounced whole-workspace save, tried again until the newest record is on disk.
import { saveFailureReason } from "./saveMessages";

declare global {
  /** Set by the tests and the window's test build: records handed to the saver are frozen. */
  var __freezeSavedRecords: boolean | undefined;
}

const saveDelayMs = 450;
const firstRetryMs = 1000;
const longestRetryMs = 30_000;

/** The wait before the next attempt after `failures` failed ones in a row: 1 s, 2, 4, … 30 s. */
export function retryDelayMs(failures: number): number {
  return Math.min(firstRetryMs * 2 ** Math.max(failures - 1, 0), longestRetryMs);
}

// Freezes the value and everything in it, so that a change made in place throws where it is made.
// What is frozen already was frozen whole here.
function deepFreeze(value: unknown): void {
  if (typeof value !== "object" || value === null || Object.isFrozen(value)) return;
  Object.freeze(value);
  for (const member of Object.values(value)) deepFreeze(member);
}

export interface WorkspaceSaver<Saved> {
  /** Restarts the quiet period; when it ends, `state` is sent. */
  schedule(state: Saved): void;
  /** Sends `state` as the newest record at once. */
  saveNow(state: Saved): void;
  /**
   * Makes one attempt at once for a record that is not on disk yet and settles when every save
   * sent so far has; rejects with the reason when the newest record is still not on disk.
   */
  flush(): Promise<void>;
  /** Why the newest record is not on disk after a failed save; undefined while saves succeed. */
  failure(): string | undefined;
  /** Calls `listener` whenever `failure()` changes; returns the function that stops it. */
  subscribe(listener: () => void): () => void;
}

/**
 * `send` writes one record and rejects with the shell's error text. One save is in flight at a
 * time, so records reach the disk in the order they were made; a failed record stays the pending
 * one until a newer record or a retry replaces it.
 */
export function createWorkspaceSaver<Saved>(
  send: (state: Saved) => Promise<unknown>,
): WorkspaceSaver<Saved> {
  let pending: Saved | undefined;
  let due = false; // the pending record goes as soon as no save is in flight
  let inFlight: Promise<void> | undefined;
  let quietTimer: ReturnType<typeof setTimeout> | undefined;
  let retryTimer: ReturnType<typeof setTimeout> | undefined;
  let failures = 0;
  let failure: string | undefined;
  const listeners = new Set<() => void>();

  function setFailure(reason: string | undefined) {
    if (reason === failure) return;
    failure = reason;
    for (const listener of listeners) listener();
  }

  function stopTimers() {
    clearTimeout(quietTimer);
    clearTimeout(retryTimer);
    quietTimer = retryTimer = undefined;
  }

  function sendDue() {
    stopTimers();
    if (pending !== undefined) due = true;
    pump();
  }

  function succeeded() {
    inFlight = undefined;
    failures = 0;
    setFailure(undefined);
    pump();
  }

  function failed(record: Saved, reason: unknown) {
    inFlight = undefined;
    failures += 1;
    pending ??= record;
    setFailure(saveFailureReason(reason));
    if (due) pump();
    else if (quietTimer === undefined) retryTimer = setTimeout(sendDue, retryDelayMs(failures));
  }

  function pump() {
    if (inFlight !== undefined || !due || pending === undefined) return;
    const record = pending;
    pending = undefined;
    due = false;
    inFlight = new Promise<unknown>((resolve) => resolve(send(record))).then(succeeded, (reason) =>
      failed(record, reason),
    );
  }

  function handOver(state: Saved) {
    if (globalThis.__freezeSavedRecords) deepFreeze(state);
    pending = state;
  }

  return {
    schedule(state) {
      handOver(state);
      stopTimers();
      quietTimer = setTimeout(sendDue, saveDelayMs);
    },
    saveNow(state) {
      handOver(state);
      sendDue();
    },
    async flush() {
      let attempted = false;
      for (;;) {
        if (pending !== undefined && !due) {
          if (attempted && failure !== undefined) throw failure;
          attempted = true;
          sendDue();
        }
        if (inFlight === undefined) return;
        await inFlight;
      }
    },
    failure: () => failure,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
