import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Upload } from "../../../ui/workspace/record";

const reads = new Map<string, (bytes: unknown) => void>();
const cancelled: string[] = [];
vi.mock("../../../ui/shell/core", () => ({ isInsideShell: () => true }));
vi.mock("../../../ui/documents/storedPdf", () => ({
  outsideShellPdfMessage: "outside",
  readStoredPdf: (path: string) =>
    new Promise((done) =>
      reads.set(path, () => done({ length: 6, path, stop: () => void cancelled.push(path) })),
    ),
}));
vi.mock("../../../ui/documents/pdfViewer", () => ({
  loadPdfViewer: async () => ({
    pdfTransportOf: (bytes: { head: string }) => `source of ${bytes.head}`,
  }),
}));
const { useStoredPdf } = await import("../../../ui/documents/useStoredPdf");

const upload = (id: string): Upload => ({ id, name: `${id}.pdf`, path: `/u/${id}.pdf` });

describe("the stored PDF of the selection", () => {
  it("never gives a new selection the previous file's source, and stops the previous read", async () => {
    const seen: [string, unknown][] = [];
    const { rerender } = renderHook(
      ({ selected }: { selected: Upload }) => {
        const stored = useStoredPdf(selected);
        seen.push([selected.id, (stored.pdfSource as { path?: string } | null)?.path ?? null]);
        return stored;
      },
      { initialProps: { selected: upload("a") } },
    );
    await act(async () => reads.get("/u/a.pdf")!(null));
    rerender({ selected: upload("b") });
    await act(async () => reads.get("/u/b.pdf")!(null));
    expect(seen.filter(([, source]) => source !== null)).toEqual(
      expect.arrayContaining([
        ["a", "/u/a.pdf"],
        ["b", "/u/b.pdf"],
      ]),
    );
    expect(seen.filter(([id, source]) => id === "b" && source === "/u/a.pdf")).toEqual([]);
    expect(cancelled).toEqual(["/u/a.pdf"]);
  });
});
