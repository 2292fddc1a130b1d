import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { FetchedResponse } from "../../../ui/research/nativeFetch";
import { caseServiceBaseUrl } from "../../../ui/research/services";
import { useResearch } from "../../../ui/research/useResearch";

/** A service whose answers for each path come after the given delay. */
function mount(answers: Record<string, { delayMs: number; status?: number; json?: unknown }>) {
  const fetch = (url: string) => {
    const answer = answers[url.slice(caseServiceBaseUrl.length)] ?? { delayMs: 0, status: 404 };
    const status = answer.status ?? 200;
    const body = answer.json === undefined ? "" : JSON.stringify(answer.json);
    return new Promise<FetchedResponse>((done) =>
      setTimeout(
        () => done({ ok: status < 300, status, text: () => Promise.resolve(body) }),
        answer.delayMs,
      ),
    );
  };
  return renderHook(() => useResearch(420, true, { fetch }), { reactStrictMode: true });
}
const run = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

describe("the research hook", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("never lets a superseded popup lookup write the popup", async () => {
    const { result } = mount({
      "/judgment/A": { delayMs: 1000, json: { celex: "A" } },
      "/judgment/B": { delayMs: 10, json: { celex: "B" } },
    });
    act(() => result.current.popup.previewCase({ id: "a", token: "A" }));
    act(() => result.current.popup.closePreview());
    act(() => result.current.popup.previewCase({ id: "b", token: " B " }));
    await run(20);
    expect(result.current.popup).toMatchObject({
      popupRecord: { celex: "B" },
      popupLoading: false,
    });
    await run(2000);
    expect(result.current.popup).toMatchObject({
      popupOpen: true,
      popupRecord: { celex: "B" },
      popupLoading: false,
      popupError: "",
    });
  });

  it("opens nothing for a target without token or id", () => {
    const { result } = mount({});
    act(() => result.current.popup.previewCase({ id: "", token: " " }));
    expect(result.current.popup.popupOpen).toBe(false);
  });

  it("keeps a failed main lookup's message beside the start text until the next lookup", async () => {
    const { result } = mount({ "/judgment/OK": { delayMs: 10, json: { celex: "OK" } } });
    act(() => result.current.lookupCase("missing"));
    await run(1000);
    expect(result.current.research).toMatchObject({
      caseRecord: null,
      caseLoading: false,
      caseError: `${caseServiceBaseUrl}/judgment/MISSING -> HTTP 404`,
    });
    act(() => result.current.lookupCase("ok"));
    expect(result.current.research).toMatchObject({ caseLoading: true, caseError: "" });
    await run(20);
    expect(result.current.research.caseRecord).toEqual({ celex: "OK" });
  });

  it("starts nothing for a blank reference or search field", async () => {
    const { result } = mount({});
    const preventDefault = vi.fn();
    act(() => result.current.research.setSearchQuery("   "));
    act(() => result.current.research.submitSearch({ preventDefault }));
    act(() => result.current.lookupCase("  "));
    expect(preventDefault).toHaveBeenCalled();
    expect(result.current.research.caseLoading).toBe(false);
  });

  it("collapses the full text at each new lookup and sets the source at once", async () => {
    const { result } = mount({ "/judgment/X": { delayMs: 10, json: { celex: "X" } } });
    act(() => result.current.research.toggleFullText());
    act(() => result.current.lookupCase("ECLI:NL:HR:1"));
    expect(result.current.research).toMatchObject({
      fullTextOpen: false,
      caseSource: "rechtspraak",
    });
  });
});
