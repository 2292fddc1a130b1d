// @vitest-environment node
// The client against the suite's HTTPS stand-in of the service, with a short time-out.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { caseAnswers, failing, mainCelex } from "../../e2e/caseRecords.mjs";
import { startCaseService } from "../../e2e/caseService.mjs";
import { createCaseLawClient } from "../../../ui/research/caseLawClient";
import { caseServiceBaseUrl } from "../../../ui/research/services";

type Service = Awaited<ReturnType<typeof startCaseService>>;

describe("the client against the stand-in service", { timeout: 20000 }, () => {
  let service: Service;
  beforeAll(async () => {
    service = await startCaseService(caseAnswers({ slowMs: 6000 }));
  });
  afterAll(() => service.stop());

  // Long enough for an answer on a busy machine, shorter than the slow records' wait.
  const client = () => createCaseLawClient({ timeoutMs: 3000, fetch: service.get });
  const outcome = <T>(lookup: Promise<T>) =>
    lookup.then(
      (value) => ({ value }),
      (error: unknown) => ({ error: error instanceof Error ? error.message : error }),
    );

  it("reads a judgment over HTTPS under the service's host name", async () => {
    const record = await client().fetchEurLexJudgment(mainCelex.toLowerCase());
    expect(record.celex).toBe(mainCelex);
  });

  it("ignores an answer slower than the time-out and takes the retry's", async () => {
    const record = await client().fetchEurLexJudgment(failing.slow);
    expect(record.title).toBe("Answer of the retry");
  });

  it("succeeds on the retry after a 503", async () => {
    const record = await client().fetchEurLexJudgment(failing.busyOnce);
    expect(record.title).toBe("After a retry");
  });

  it("times out when no attempt is answered in time", async () => {
    const slowOnly = createCaseLawClient({ timeoutMs: 200, fetch: service.get });
    expect(await outcome(slowOnly.fetchEurLexJudgment(failing.slowFirst))).toEqual({
      error: "Request timed out after 200ms",
    });
  });

  it.each([
    [failing.notFound, "Judgment not found"],
    [failing.notFoundEmpty, "HTTP 404"],
    [failing.emptyBody, "Invalid JSON response"],
    [failing.nullBody, "Invalid JSON response"],
  ])("fails %s with its message", async (celex, detail) => {
    expect(await outcome(client().fetchEurLexJudgment(celex))).toEqual({
      error: `${caseServiceBaseUrl}/judgment/${celex} -> ${detail}`,
    });
  });
});
