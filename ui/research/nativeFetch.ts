// The case-law client's road to the network: the shell's HTTP client, loaded on first use.
import { loadHttpBindings } from "../shell/bindings";

/** What the client reads of a response. */
export interface FetchedResponse {
  ok: boolean;
  status: number;
  text(): Promise<string>;
}

export interface FetchInit {
  /** Cancels the request. */
  signal?: AbortSignal;
}

export type FetchFunction = (url: string, init: FetchInit) => Promise<FetchedResponse>;

/**
 * GETs the address through the shell. The web view's own fetch serves only when the shell's HTTP
 * module cannot be loaded; a request the shell refuses or fails is not tried again there.
 */
export async function nativeFetch(url: string, init: FetchInit = {}): Promise<FetchedResponse> {
  let bindings: Awaited<ReturnType<typeof loadHttpBindings>>;
  try {
    bindings = await loadHttpBindings();
  } catch {
    return fetch(url, init);
  }
  return bindings.httpFetch(url, init);
}

/** Starts loading the shell's HTTP module ahead of a first lookup; a failure waits for that lookup. */
export function preloadNativeFetch(): void {
  loadHttpBindings().catch(() => undefined);
}
