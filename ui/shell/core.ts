// Page side of the desktop shell: detection, command calls and on-demand modules.

export type CommandHeaders = Record<string, string>;

export interface InvokeOptions {
  headers?: CommandHeaders;
}

/** Bytes as they come from the shell; `length` is their number when the shell gives it. */
export interface ShellByteStream {
  length: number | null;
  body: ReadableStream<Uint8Array>;
}

/**
 * The core page script's bridge. A command answers a JSON value, a plain text (bytes as their
 * Base64 text) or, through `invokeStream`, bytes as they are; each call rejects with the plain
 * error text.
 */
interface ShellBridge {
  invoke(name: string, args?: unknown, options?: InvokeOptions): Promise<unknown>;
  invokeStream(name: string, args?: unknown, options?: InvokeOptions): Promise<ShellByteStream>;
  invokeEncoded(
    name: string,
    parts: AsyncIterable<Uint8Array> | Iterable<Uint8Array>,
    options?: InvokeOptions,
  ): Promise<unknown>;
  onCloseRequested(hook: () => unknown): void;
}

declare global {
  interface Window {
    __SHELL__?: Record<string, unknown>;
    __SHELL_BRIDGE__?: ShellBridge;
  }
}

/** True when the window carries the shell's public global object; tested anew on every call. */
export function isInsideShell(): boolean {
  return (
    typeof window !== "undefined" && window.__SHELL__ !== undefined && window.__SHELL__ !== null
  );
}

/** The shell's bridge, when the page has one. */
function shellBridge(): ShellBridge | undefined {
  return typeof window !== "undefined" ? window.__SHELL_BRIDGE__ : undefined;
}

/** Sends one command through the bridge; rejects with the plain error text. */
export function invokeCommand<T = unknown>(
  name: string,
  args: Record<string, unknown> | Uint8Array = {},
  options: InvokeOptions = {},
): Promise<T> {
  const bridge = shellBridge();
  if (!bridge) return Promise.reject("The desktop shell is not available.");
  return bridge.invoke(name, args, options) as Promise<T>;
}

/**
 * Sends one command whose answer is bytes; they come as a stream, read in pieces as they arrive
 * and gathered nowhere on the page. Rejects with the plain error text of a failed command.
 */
export function invokeCommandForStream(
  name: string,
  args: Record<string, unknown> = {},
): Promise<ShellByteStream> {
  const bridge = shellBridge();
  if (!bridge) return Promise.reject("The desktop shell is not available.");
  return bridge.invokeStream(name, args);
}

/**
 * Sends one command whose JSON arguments the page has encoded itself, as UTF-8 parts that may
 * still be coming (each goes to the shell while the next is made); rejects with the plain error
 * text.
 */
export function invokeEncodedCommand<T = unknown>(
  name: string,
  parts: AsyncIterable<Uint8Array>,
): Promise<T> {
  const bridge = shellBridge();
  if (!bridge) return Promise.reject("The desktop shell is not available.");
  return bridge.invokeEncoded(name, parts) as Promise<T>;
}

/** Runs a module loader once needed; rejects with the loader's error. */
export function loadOnDemand<T>(loader: () => Promise<T>): Promise<T> {
  try {
    return loader();
  } catch (error) {
    return Promise.reject(error);
  }
}

/**
 * Registers work the shell waits for (bounded by a short time-out) before it closes the window.
 * Does nothing outside the shell.
 */
export function onCloseRequested(hook: () => unknown): void {
  const bridge = shellBridge();
  bridge?.onCloseRequested(hook);
}
