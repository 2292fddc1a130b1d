// A stand-in for the shell's two page objects: records each call and answers with a handler.
export interface RecordedCall {
  name: string;
  args: unknown;
  options: { headers?: Record<string, string> } | undefined;
}

export type Answer = (call: RecordedCall) => unknown;

export interface FakeShellOptions {
  /** Whether the public shell object is there too (the page tests for it). */
  withPublicObject?: boolean;
  onCloseRequested?(hook: () => unknown): void;
}

export function installFakeShell(
  answer: Answer,
  { withPublicObject = true, onCloseRequested = () => undefined }: FakeShellOptions = {},
): RecordedCall[] {
  const calls: RecordedCall[] = [];
  if (withPublicObject) window.__SHELL__ = {};
  const invoke = (name: string, args: unknown, options: RecordedCall["options"]) => {
    const call = { name, args, options };
    calls.push(call);
    try {
      return Promise.resolve(answer(call));
    } catch (error) {
      return Promise.reject(error);
    }
  };
  window.__SHELL_BRIDGE__ = {
    invoke,
    invokeBlob: (name, args, options) => invoke(name, args, options) as Promise<Blob>,
    onCloseRequested,
  };
  return calls;
}

export function removeFakeShell(): void {
  delete window.__SHELL__;
  delete window.__SHELL_BRIDGE__;
}
