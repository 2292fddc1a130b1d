import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createCaseLawClient } from "../../../ui/research/caseLawClient";
import type { FetchedResponse } from "../../../ui/research/nativeFetch";
import { caseServiceBaseUrl } from "../../../ui/research/services";

/** A service that answers every path from a table, after `delayMs`, and records the paths. */
function fakeService(answers: Record<string, [number, string]>, delayMs = 10) {
  const paths: string[] = [];
  const fetch = vi.fn((url: string) => {
    const path = url.slice(caseServiceBaseUrl.length);
    paths.push(path);
    const [status, body] = answers[path] ?? [404, ""];
    return new Promise<FetchedResponse>((done) =>
      setTimeout(
        () => done({ ok: status < 300, status, text: () => Promise.resolve(body) }),
        delayMs,
      ),
    );
  });
  return { client: createCaseLawClient({ fetch }), paths };
}

async function settled<T>(promise: Promise<T>) {
  const outcome = promise.then(
    (value) => ({ value }),
    (error: unknown) => ({ error: error instanceof Error ? error.message : error }),
  );
  await vi.runAllTimersAsync();
  return outcome;
}

describe("cached lookups", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const record = '{"celex":"62019CJ0311","cited_documents":["a"]}';

  it("keys by the upper-cased identifier and requests the upper-cased path", async () => {
    const { client, paths } = fakeService({ "/judgment/62019CJ0311": [200, record] });
    const lower = await settled(client.fetchEurLexJudgment("62019cj0311"));
    const upper = await settled(client.fetchEurLexJudgment("62019CJ0311"));
    expect(lower).toEqual(upper);
    expect(paths).toEqual(["/judgment/62019CJ0311"]);
  });

  it("sends an ECLI upper-cased with each colon as %3A", async () => {
    const { client, paths } = fakeService({
      "/api/rs/verdict/ECLI%3ANL%3AHR%3A2020%3A1234": [200, '{"ecli":"x"}'],
    });
    expect(await settled(client.fetchRechtspraakVerdict("ecli:nl:hr:2020:1234"))).toEqual({
      value: { ecli: "x" },
    });
    expect(paths).toEqual(["/api/rs/verdict/ECLI%3ANL%3AHR%3A2020%3A1234"]);
  });

  it("shares one request among lookups started before its answer: the very same object", async () => {
    const { client, paths } = fakeService({ "/judgment/62019CJ0311": [200, record] });
    const first = client.fetchEurLexJudgment("62019CJ0311");
    const second = client.fetchEurLexJudgment("62019cj0311");
    await vi.runAllTimersAsync();
    expect(await first).toBe(await second);
    expect(paths).toHaveLength(1);
  });

  it("answers later lookups from memory with fresh copies a caller cannot change", async () => {
    const { client, paths } = fakeService({ "/judgment/62019CJ0311": [200, record] });
    const first = (await settled(client.fetchEurLexJudgment("62019CJ0311"))) as {
      value: { cited_documents: string[] };
    };
    first.value.cited_documents.push("changed");
    const second = await client.fetchEurLexJudgment("62019CJ0311");
    const third = await client.fetchEurLexJudgment("62019CJ0311");
    expect(second).toEqual(JSON.parse(record));
    expect(second).not.toBe(third);
    expect(paths).toHaveLength(1);
  });

  it("caches nothing on failure: the next lookup requests again", async () => {
    const { client, paths } = fakeService({});
    expect(await settled(client.fetchEurLexJudgment("62000CJ0001"))).toEqual({
      error: `${caseServiceBaseUrl}/judgment/62000CJ0001 -> HTTP 404`,
    });
    await settled(client.fetchEurLexJudgment("62000CJ0001"));
    expect(paths).toHaveLength(4);
  });

  it("keeps the sources apart: equal keys in the two lookups are two entries", async () => {
    const { client, paths } = fakeService({
      "/judgment/K": [200, "[1]"],
      "/api/rs/verdict/K": [200, "[2]"],
    });
    expect(await settled(client.fetchEurLexJudgment("k"))).toEqual({ value: [1] });
    expect(await settled(client.fetchRechtspraakVerdict("k"))).toEqual({ value: [2] });
    expect(paths).toEqual(["/judgment/K", "/api/rs/verdict/K"]);
  });

  it("refuses an empty identifier at once without a request", async () => {
    const { client, paths } = fakeService({});
    expect(await settled(client.fetchEurLexJudgment(""))).toEqual({ error: "Missing CELEX" });
    expect(await settled(client.fetchRechtspraakVerdict(""))).toEqual({ error: "Missing ECLI" });
    expect(paths).toEqual([]);
  });
});
