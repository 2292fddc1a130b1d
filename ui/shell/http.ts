// HTTP bindings: a fetch-shaped GET made by the shell's HTTP client. Loaded on demand.
import { invokeCommand } from "./core";

export interface ShellResponse {
  ok: boolean;
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  text(): Promise<string>;
}

export interface HttpFetchOptions {
  /** Abandons the request: cancels it, or the reading of its body. */
  signal?: AbortSignal;
}

interface ResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
}

// A body chunk travels as an array of byte values.
function asBytes(chunk: unknown): Uint8Array {
  if (Array.isArray(chunk)) return Uint8Array.from(chunk as number[]);
  throw new TypeError("the shell answered a body chunk that is not bytes");
}

async function readBody(rid: number): Promise<string> {
  const decoder = new TextDecoder();
  let text = "";
  for (;;) {
    const chunk = asBytes(await invokeCommand("http.fetch_read_body", { rid }));
    if (chunk.length === 0) return text + decoder.decode();
    text += decoder.decode(chunk, { stream: true });
  }
}

/**
 * GETs the address through the shell (it must lie in the shell's HTTP scope). The whole body is
 * read before the promise resolves, so no request is left holding a connection.
 */
export async function httpFetch(
  url: string,
  options: HttpFetchOptions = {},
): Promise<ShellResponse> {
  const { signal } = options;
  signal?.throwIfAborted();
  const rid = await invokeCommand<number>("http.fetch", {
    method: "GET",
    url,
    headers: [],
  });
  let abandon = "http.fetch_cancel";
  const onAbort = () => {
    invokeCommand(abandon, { rid }).catch(() => undefined);
  };
  signal?.addEventListener("abort", onAbort, { once: true });
  try {
    if (signal?.aborted) onAbort();
    const head = await invokeCommand<ResponseHead>("http.fetch_send", { rid });
    abandon = "http.fetch_cancel_body";
    const body = await readBody(rid);
    return {
      ok: head.status >= 200 && head.status <= 299,
      status: head.status,
      statusText: head.statusText,
      url: head.url,
      headers: head.headers,
      text: () => Promise.resolve(body),
    };
  } finally {
    signal?.removeEventListener("abort", onAbort);
  }
}
