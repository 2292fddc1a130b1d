// Long work on the page's thread in short turns, so that the page still draws and takes input.

const turnMs = 6;

export interface Pacer {
  /** Whether this turn has run long enough. */
  due(): boolean;
  /** Ends the turn: lets the page's other tasks run, then starts the next. */
  pause(): Promise<void>;
}

export function createPacer(): Pacer {
  let started = performance.now();
  return {
    due: () => performance.now() - started > turnMs,
    async pause() {
      await nextTask();
      started = performance.now();
    },
  };
}

// A message task, which no timer clamping delays.
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}
