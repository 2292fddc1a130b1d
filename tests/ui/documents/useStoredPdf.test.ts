import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Upload } from "../../../ui/workspace/record";

const reads = new Map<string, (bytes: string) => void>();
vi.mock("../../../ui/shell/core", () => ({ isInsideShell: () => true }));
vi.mock("../../../ui/documents/storedPdf", () => ({
  outsideShellPdfMessage: "outside",
  readStoredPdf: (path: string) => new Promise((done) => reads.set(path, done)),
  pdfBlobFrom: async (bytes: string) => new Blob([bytes], { type: "application/pdf" }),
}));
const { useStoredPdf } = await import("../../../ui/documents/useStoredPdf");

const upload = (id: string): Upload => ({ id, name: `${id}.pdf`, path: `/u/${id}.pdf` });

describe("the stored PDF of the selection", () => {
  let made = 0;
  beforeEach(() => {
    made = 0;
    vi.spyOn(URL, "createObjectURL").mockImplementation(() => `blob:${++made}`);
    vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => undefined);
  });
  afterEach(() => vi.restoreAllMocks());

  it("never gives a new selection the previous file's URL, not even for one render", async () => {
    const seen: [string, string | null][] = [];
    const { rerender } = renderHook(
      ({ selected }: { selected: Upload }) => {
        const stored = useStoredPdf(selected);
        seen.push([selected.id, stored.pdfUrl]);
        return stored;
      },
      { initialProps: { selected: upload("a") } },
    );
    await act(async () => reads.get("/u/a.pdf")!("%PDF-a"));
    rerender({ selected: upload("b") });
    await act(async () => reads.get("/u/b.pdf")!("%PDF-b"));
    expect(seen.filter(([, url]) => url !== null)).toEqual(
      expect.arrayContaining([
        ["a", "blob:1"],
        ["b", "blob:2"],
      ]),
    );
    expect(seen.filter(([id, url]) => id === "b" && url === "blob:1")).toEqual([]);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:1");
  });
});
