import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FetchedResponse, FetchInit } from "../../../ui/research/nativeFetch";
import { requestJson, type RequestOptions } from "../../../ui/research/requestJson";
import { caseServiceBaseUrl } from "../../../ui/research/services";

const url = `${caseServiceBaseUrl}/judgment/X`;

const answer = (status: number, body: string): FetchedResponse => ({
  ok: status >= 200 && status <= 299,
  status,
  text: () => Promise.resolve(body),
});

/** A fetch that answers each call in turn and records when it was called and with what. */
function scriptedFetch(...turns: Array<(init: FetchInit) => Promise<FetchedResponse>>) {
  const calls: { at: number; url: string; init: FetchInit }[] = [];
  const fetch = vi.fn((address: string, init: FetchInit) => {
    calls.push({ at: Date.now(), url: address, init });
    return turns[Math.min(calls.length - 1, turns.length - 1)](init);
  });
  return { fetch, calls };
}
const always = (status: number, body: string) => () => Promise.resolve(answer(status, body));
const never = () => new Promise<FetchedResponse>(() => undefined);
const after = <T>(ms: number, value: T) =>
  new Promise<T>((done) => setTimeout(() => done(value), ms));

/** Runs a request to its end under fake timers; gives its value or its rejection. */
async function settle(options: RequestOptions, source: "eurlex" | "rechtspraak" = "eurlex") {
  const outcome = requestJson(source, "/judgment/X", options).then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
  await vi.runAllTimersAsync();
  return outcome;
}
const messageOf = (outcome: { error?: unknown }) =>
  outcome.error instanceof Error ? outcome.error.message : outcome.error;

describe("requestJson", () => {
  beforeEach(() => vi.useFakeTimers({ now: 0 }));
  afterEach(() => vi.useRealTimers());

  const failures: [string, number, string, string][] = [
    ["a 404 with an error member", 404, '{"error":"Judgment not found"}', "Judgment not found"],
    ["a 404 with an empty body", 404, "", "HTTP 404"],
    ["a 500 with a text body", 500, "Internal trouble", "Internal trouble"],
    ["a 503 whose error member is 0", 503, '{"error":0}', '{"error":0}'],
    ["a 200 with an empty body", 200, "", "Invalid JSON response"],
    ["a 200 that is not JSON", 200, "<html>", "Invalid JSON response"],
    ["a 200 with null", 200, "null", "Invalid JSON response"],
    ["a 200 with false", 200, "false", "Invalid JSON response"],
    ["a 200 with 0", 200, "0", "Invalid JSON response"],
    ["a 200 with the empty string", 200, '""', "Invalid JSON response"],
  ];
  for (const [name, status, body, detail] of failures) {
    it(`fails ${name} after two requests 250 ms apart`, async () => {
      const { fetch, calls } = scriptedFetch(always(status, body));
      const outcome = await settle({ fetch });
      expect(messageOf(outcome)).toBe(`${url} -> ${detail}`);
      expect(calls.map((call) => [call.at, call.url])).toEqual([
        [0, url],
        [250, url],
      ]);
    });
  }

  it.each([
    ["[]", []],
    ["{}", {}],
    ['{"celex":"X"}', { celex: "X" }],
  ])("resolves a 200 with %s", async (body, value) => {
    const { fetch } = scriptedFetch(always(200, body));
    expect(await settle({ fetch })).toEqual({ value });
  });

  it("waits 250 × (q + 1) ms between attempts and stops at the first success", async () => {
    const { fetch, calls } = scriptedFetch(
      always(503, ""),
      always(503, ""),
      always(503, ""),
      always(200, "[1]"),
    );
    expect(await settle({ fetch, retries: 3 })).toEqual({ value: [1] });
    expect(calls.map((call) => call.at)).toEqual([0, 250, 750, 1500]);
  });

  it.each([
    ["not a number", "x", 2],
    ["negative", -3, 1],
    ["zero", 0, 1],
  ])("makes R + 1 attempts when retries is %s", async (_, retries, attempts) => {
    const { fetch, calls } = scriptedFetch(always(503, ""));
    await settle({ fetch, retries: retries as number });
    expect(calls).toHaveLength(attempts);
  });

  it("times out each attempt's head, cancels it, and fails with the time-out message", async () => {
    const { fetch, calls } = scriptedFetch(never);
    const outcome = await settle({ fetch });
    expect(messageOf(outcome)).toBe("Request timed out after 25000ms");
    expect(calls.map((call) => call.at)).toEqual([0, 25250]);
    expect(calls.every((call) => call.init.signal?.aborted)).toBe(true);
    expect(Date.now()).toBe(50250);
  });

  it("uses 25000 ms for a time-out that is not a finite number and the given one otherwise", async () => {
    expect(messageOf(await settle({ fetch: never, timeoutMs: Number.NaN, retries: 0 }))).toBe(
      "Request timed out after 25000ms",
    );
    expect(messageOf(await settle({ fetch: never, timeoutMs: 300, retries: 0 }))).toBe(
      "Request timed out after 300ms",
    );
  });

  it("does not time out a head in time followed by a slow body", async () => {
    const slowBody: FetchedResponse = { ok: true, status: 200, text: () => after(40000, "[2]") };
    const { fetch, calls } = scriptedFetch(() => after(100, slowBody));
    expect(await settle({ fetch })).toEqual({ value: [2] });
    expect(calls).toHaveLength(1);
  });

  it("ignores the late answer of a timed-out request: the retry decides", async () => {
    const { fetch } = scriptedFetch(
      () => after(30000, answer(200, '{"from":"late"}')),
      () => after(10, answer(404, '{"error":"gone"}')),
    );
    expect(messageOf(await settle({ fetch }))).toBe(`${url} -> gone`);
  });

  it("passes a rejection of the request itself on unchanged", async () => {
    const refusal = "the address is outside the HTTP client's scope";
    const { fetch, calls } = scriptedFetch(() => Promise.reject(refusal));
    expect(await settle({ fetch })).toEqual({ error: refusal });
    expect(calls).toHaveLength(2);
  });

  it("fails a body that cannot be read with the reader's error", async () => {
    const broken: FetchedResponse = { ok: true, status: 200, text: () => Promise.reject("cut") };
    expect(await settle({ fetch: () => Promise.resolve(broken) })).toEqual({ error: "cut" });
  });

  it.each([
    ["eurlex", "Unknown EUR-Lex API error"],
    ["rechtspraak", "Unknown Rechtspraak API error"],
  ] as const)(
    "names the source when the last failure carried nothing (%s)",
    async (source, text) => {
      for (const reason of [undefined, "", new Error("")]) {
        const outcome = await settle({ fetch: () => Promise.reject(reason) }, source);
        expect(messageOf(outcome)).toBe(text);
      }
    },
  );
});
