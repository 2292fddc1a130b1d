import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultWorkspace, type WorkspaceState } from "../../ui/workspace/record";
import { createWorkspaceSaver, retryDelayMs } from "../../ui/workspace/saver";

const record = (editorFontSize: number): WorkspaceState => ({
  ...defaultWorkspace(),
  editorFontSize,
});

/** A saver whose shell fails while `full` is set, recording each attempt's font size and time. */
function saverOnDisk() {
  const disk = { full: false, reason: "No space left on device (os error 28)" };
  const attempts: { size: number; at: number }[] = [];
  const stored: number[] = [];
  let answerLater: (() => void)[] | undefined;
  const send = (state: WorkspaceState) => {
    attempts.push({ size: state.editorFontSize, at: Date.now() });
    const answer = () => {
      if (disk.full) return Promise.reject(disk.reason);
      stored.push(state.editorFontSize);
      return Promise.resolve(null);
    };
    if (!answerLater) return answer();
    return new Promise((resolve, reject) =>
      answerLater!.push(() => answer().then(resolve, reject)),
    );
  };
  const saver = createWorkspaceSaver(send);
  return {
    saver,
    disk,
    attempts,
    stored,
    /** Holds every later answer until `answer()`. */
    holdAnswers: () => (answerLater = []),
    answer: async () => {
      const held = answerLater ?? [];
      answerLater = undefined;
      for (const finish of held) finish();
      await vi.advanceTimersByTimeAsync(0);
    },
  };
}

describe("saves that fail", () => {
  beforeEach(() => vi.useFakeTimers({ now: 0 }));
  afterEach(() => vi.useRealTimers());

  it("backs off from 1 s to every 30 s, sending the failed record, until a save succeeds", async () => {
    const { saver, disk, attempts, stored } = saverOnDisk();
    disk.full = true;
    saver.schedule(record(20));
    await vi.advanceTimersByTimeAsync(450 + 1000 + 2000 + 4000 + 8000 + 16000 + 30000 + 30000);
    expect(attempts.map((attempt) => attempt.at)).toEqual([
      450, 1450, 3450, 7450, 15450, 31450, 61450, 91450,
    ]);
    expect(new Set(attempts.map((attempt) => attempt.size))).toEqual(new Set([20]));
    expect(saver.failure()).toBe("No space left on device (os error 28)");

    disk.full = false;
    await vi.advanceTimersByTimeAsync(30000);
    expect(stored).toEqual([20]);
    expect(saver.failure()).toBeUndefined();
    await vi.advanceTimersByTimeAsync(120000);
    expect(attempts).toHaveLength(9);
  });

  it("sends the newest record at the next change's quiet period, not at the back-off's", async () => {
    const { saver, disk, attempts, stored } = saverOnDisk();
    disk.full = true;
    saver.schedule(record(20));
    await vi.advanceTimersByTimeAsync(450 + 1000 + 2000 + 4000); // the next wait is 8 s
    disk.full = false;
    saver.schedule(record(21));
    await vi.advanceTimersByTimeAsync(450);
    expect(attempts.at(-1)).toEqual({ size: 21, at: 7450 + 450 });
    expect(stored).toEqual([21]);
    await vi.advanceTimersByTimeAsync(60000);
    expect(attempts).toHaveLength(5);
  });

  it("tells its listeners when saves start and stop failing", async () => {
    const { saver, disk } = saverOnDisk();
    const seen: (string | undefined)[] = [];
    saver.subscribe(() => seen.push(saver.failure()));
    saver.schedule(record(17));
    await vi.advanceTimersByTimeAsync(450);
    disk.full = true;
    disk.reason = "<b>Read-only file system</b> (os error 30)";
    saver.schedule(record(18));
    await vi.advanceTimersByTimeAsync(450 + 1000);
    disk.full = false;
    await vi.advanceTimersByTimeAsync(2000);
    expect(seen).toEqual(["<b>Read-only file system</b> (os error 30)", undefined]);
  });

  it("keeps one save in flight, so a record never lands after a newer one", async () => {
    const { saver, attempts, stored, holdAnswers, answer } = saverOnDisk();
    holdAnswers();
    saver.schedule(record(17));
    await vi.advanceTimersByTimeAsync(450);
    saver.schedule(record(18));
    saver.schedule(record(19));
    await vi.advanceTimersByTimeAsync(450);
    expect(attempts.map((attempt) => attempt.size)).toEqual([17]);
    await answer();
    expect(stored).toEqual([17, 19]);
  });

  it("the wait grows from 1 s and stops growing at 30 s", () => {
    expect([1, 2, 3, 4, 5, 6, 7, 20].map(retryDelayMs)).toEqual([
      1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000,
    ]);
  });
});

describe("flush before the window closes", () => {
  beforeEach(() => vi.useFakeTimers({ now: 0 }));
  afterEach(() => vi.useRealTimers());

  it("makes one attempt at once and rejects with the reason when it fails too", async () => {
    const { saver, disk, attempts } = saverOnDisk();
    disk.full = true;
    saver.schedule(record(20));
    await vi.advanceTimersByTimeAsync(450);
    const flushed = saver.flush();
    await expect(flushed).rejects.toBe("No space left on device (os error 28)");
    expect(attempts.map((attempt) => attempt.at)).toEqual([450, 450]);

    // The window stays open: the retries go on.
    disk.full = false;
    await vi.advanceTimersByTimeAsync(2000);
    expect(attempts).toHaveLength(3);
    expect(saver.failure()).toBeUndefined();
  });

  it("resolves once the pending record is written, and at once when nothing is pending", async () => {
    const { saver, stored } = saverOnDisk();
    await expect(saver.flush()).resolves.toBeUndefined();
    saver.schedule(record(22));
    await expect(saver.flush()).resolves.toBeUndefined();
    expect(stored).toEqual([22]);
  });

  it("waits for the save in flight and then sends the newer record", async () => {
    const { saver, stored, holdAnswers, answer } = saverOnDisk();
    holdAnswers();
    saver.schedule(record(17));
    await vi.advanceTimersByTimeAsync(450);
    saver.schedule(record(18));
    let done = false;
    void saver.flush().then(() => (done = true));
    await answer();
    expect(stored).toEqual([17, 18]);
    expect(done).toBe(true);
  });
});
