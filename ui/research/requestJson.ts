// One JSON GET on the case-law service: each attempt races a timer, failed attempts are retried.
import { isRecord } from "../common/isRecord";
import { isSet } from "./caseRecord";
import type { CaseSource } from "./caseSource";
import { nativeFetch, type FetchFunction } from "./nativeFetch";
import { caseServiceBaseUrl } from "./services";

export interface RequestOptions {
  /** Time-out of one attempt's response head, in ms; 25000 when not a finite number. */
  timeoutMs?: number;
  /** Further attempts after the first; 1 when not a finite number, never below 0. */
  retries?: number;
  fetch?: FetchFunction;
  baseUrl?: string;
}

export const defaultTimeoutMs = 25000;
const retryStepMs = 250;

const unknownErrors: Record<CaseSource, string> = {
  eurlex: "Unknown EUR-Lex API error",
  rechtspraak: "Unknown Rechtspraak API error",
};

const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

function parseBody(text: string): unknown {
  if (text === "") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

function failureDetail(parsed: unknown, text: string, status: number): string {
  const error = isRecord(parsed) ? parsed.error : undefined;
  if (isSet(error)) return String(error);
  return text !== "" ? text : `HTTP ${status}`;
}

/** Waits for the response head; a head later than timeoutMs cancels the request. */
async function responseWithin(fetch: FetchFunction, url: string, timeoutMs: number) {
  const cancel = new AbortController();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timedOut = new Promise<never>((_, fail) => {
    timer = setTimeout(() => {
      cancel.abort();
      fail(new Error(`Request timed out after ${timeoutMs}ms`));
    }, timeoutMs);
  });
  const response = fetch(url, { signal: cancel.signal });
  response.catch(() => undefined); // a late answer or failure of a lost race is ignored
  try {
    return await Promise.race([response, timedOut]);
  } finally {
    clearTimeout(timer);
  }
}

async function attempt(fetch: FetchFunction, url: string, timeoutMs: number): Promise<unknown> {
  const response = await responseWithin(fetch, url, timeoutMs);
  const text = await response.text();
  const parsed = parseBody(text);
  if (!response.ok) throw new Error(`${url} -> ${failureDetail(parsed, text, response.status)}`);
  if (!parsed) throw new Error(`${url} -> Invalid JSON response`);
  return parsed;
}

const carriesNothing = (reason: unknown) =>
  reason === undefined ||
  reason === null ||
  reason === "" ||
  (reason instanceof Error && reason.message === "");

/** The parsed JSON value of `path`; rejects with the last attempt's error. */
export async function requestJson(
  source: CaseSource,
  path: string,
  options: RequestOptions = {},
): Promise<unknown> {
  const timeoutMs = Number.isFinite(options.timeoutMs)
    ? (options.timeoutMs as number)
    : defaultTimeoutMs;
  const retries = Number.isFinite(options.retries) ? Math.max(0, options.retries as number) : 1;
  const fetch = options.fetch ?? nativeFetch;
  const url = (options.baseUrl ?? caseServiceBaseUrl) + path;
  let lastError: unknown;
  for (let q = 0; ; q += 1) {
    try {
      return await attempt(fetch, url, timeoutMs);
    } catch (error) {
      lastError = error;
    }
    if (q >= retries) break;
    await sleep(retryStepMs * (q + 1));
  }
  throw carriesNothing(lastError) ? new Error(unknownErrors[source]) : lastError;
}
