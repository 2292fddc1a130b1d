// The two cached lookups of the case-law service. Equal keys share one request; records are
// handed out as copies, and only successful answers are kept.
import type { CaseSource } from "./caseSource";
import { deepClone } from "./deepClone";
import type { CaseRecord } from "./caseRecord";
import { requestJson, type RequestOptions } from "./requestJson";

export type CaseLookup = (identifier: string) => Promise<CaseRecord>;

export interface CaseLawClient {
  fetchEurLexJudgment: CaseLookup;
  fetchRechtspraakVerdict: CaseLookup;
}

/** Settings of the client's requests; the application keeps the defaults. */
export type ClientOptions = Pick<RequestOptions, "timeoutMs" | "fetch" | "baseUrl">;

function cachedLookup(
  source: CaseSource,
  pathPrefix: string,
  missingMessage: string,
  options: ClientOptions,
): CaseLookup {
  const cache = new Map<string, unknown>();
  const inFlight = new Map<string, Promise<CaseRecord>>();
  return (identifier) => {
    if (identifier === undefined || identifier === null || String(identifier) === "")
      return Promise.reject(new Error(missingMessage));
    const key = String(identifier).toUpperCase();
    if (cache.has(key)) return Promise.resolve(deepClone(cache.get(key)) as CaseRecord);
    const running = inFlight.get(key);
    if (running) return running;
    const lookup = requestJson(source, pathPrefix + encodeURIComponent(key), {
      ...options,
      retries: 1,
    }).then(
      (value) => {
        cache.set(key, value);
        inFlight.delete(key);
        return deepClone(value) as CaseRecord;
      },
      (error: unknown) => {
        inFlight.delete(key);
        throw error;
      },
    );
    inFlight.set(key, lookup);
    return lookup;
  };
}

export function createCaseLawClient(options: ClientOptions = {}): CaseLawClient {
  return {
    fetchEurLexJudgment: cachedLookup("eurlex", "/judgment/", "Missing CELEX", options),
    fetchRechtspraakVerdict: cachedLookup(
      "rechtspraak",
      "/api/rs/verdict/",
      "Missing ECLI",
      options,
    ),
  };
}
