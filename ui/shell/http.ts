// HTTP bindings: a fetch-shaped GET made by the shell's HTTP client. Loaded on demand.
import { invokeCommand } from "./core";

export interface ShellResponse {
  ok: boolean;
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  /** The body, which the shell has been reading into memory since the head arrived. */
  text(): Promise<string>;
}

export interface HttpFetchInit {
  /** Abandons the request in the shell; a pending `text()` then rejects. */
  signal?: AbortSignal;
}

interface ResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
}

/** A UTF-8 body as text: the shell answers it decoded, a leading byte order mark left in. */
const withoutByteOrderMark = (text: string) => (text.startsWith("\uFEFF") ? text.slice(1) : text);

/**
 * GETs the address through the shell (it must lie in the shell's HTTP scope). Resolves as soon as
 * the response head arrives; the shell reads the body at once, so no connection waits on the
 * caller. An aborted request rejects with the signal's reason.
 */
export async function httpFetch(url: string, init: HttpFetchInit = {}): Promise<ShellResponse> {
  const { signal } = init;
  signal?.throwIfAborted();
  const rid = await invokeCommand<number>("http.fetch", { method: "GET", url, headers: [] });
  const cancel = () => {
    invokeCommand("http.fetch_cancel", { rid }).catch(() => undefined);
  };
  const settled = <T>(step: Promise<T>): Promise<T> =>
    step.catch((error: unknown) => {
      signal?.throwIfAborted();
      throw error;
    });
  signal?.addEventListener("abort", cancel, { once: true });
  if (signal?.aborted) cancel();
  let head: ResponseHead;
  try {
    head = await settled(invokeCommand<ResponseHead>("http.fetch_send", { rid }));
  } catch (error) {
    signal?.removeEventListener("abort", cancel);
    throw error;
  }
  let body: Promise<string> | undefined;
  const text = () =>
    (body ??= settled(invokeCommand<string>("http.fetch_read_body", { rid, text: true }))
      .then(withoutByteOrderMark)
      .finally(() => signal?.removeEventListener("abort", cancel)));
  return {
    ok: head.status >= 200 && head.status <= 299,
    status: head.status,
    statusText: head.statusText,
    url: head.url,
    headers: head.headers,
    text,
  };
}
