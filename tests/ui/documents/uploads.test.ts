import { describe, expect, test } from "vitest";
import { isPdfUpload, listedUploads, selectionFor } from "../../../ui/documents/uploads";
import type { Upload } from "../../../ui/workspace/record";
import { newestFirst } from "../../../ui/workspace/uploadOrder";

const upload = (id: string, uploadedAt?: string, name = `${id}.pdf`): Upload =>
  ({ id, name, path: `/uploads/${name}`, uploadedAt }) as Upload;

describe("isPdfUpload", () => {
  test.each([
    [{ name: "Brief.PDF", path: "/u/Brief.PDF" }, true],
    [{ name: "scan", path: "/u/scan.pdf" }, true],
    [{ name: "report.pdf", path: "/u/report" }, true],
    [{ name: "memo.docx", path: "/u/memo.docx" }, false],
    [{ name: "old.doc", path: "/u/old.doc" }, false],
    [{ name: "notes.pdf.txt", path: "/u/notes.pdf.txt" }, false],
    [{ name: undefined, path: undefined }, false],
    [undefined, false],
    [null, false],
  ])("%o is a PDF: %s", (given, expected) => {
    expect(isPdfUpload(given as Upload | undefined)).toBe(expected);
  });
});

describe("listedUploads", () => {
  test("lists the newest alone and leaves the stored array as it is", () => {
    const stored = Object.freeze([
      upload("a", "2025-03-01T10:00:00.000Z"),
      upload("b", "2025-03-04T09:15:02.417Z"),
      upload("c", "2025-03-02T10:00:00.000Z"),
    ]);
    expect(listedUploads(stored).map((u) => u.id)).toEqual(["b"]);
    expect(stored.map((u) => u.id)).toEqual(["a", "b", "c"]);
  });

  test("equal times keep their stored order; a missing time counts as the oldest", () => {
    const stored = [
      upload("undated"),
      upload("first", "2025-03-04T09:00:00.000Z"),
      upload("second", "2025-03-04T09:00:00.000Z"),
      upload("epoch", "1970-01-01T00:00:00.000Z"),
    ];
    expect(newestFirst(stored).map((u) => u.id)).toEqual(["first", "second", "undated", "epoch"]);
    expect(listedUploads(stored).map((u) => u.id)).toEqual(["first"]);
  });

  test("an array newest first already is kept as the same array", () => {
    const stored = [upload("new", "2025-03-04T09:00:00.000Z"), upload("old")];
    expect(newestFirst(stored)).toBe(stored);
  });

  test.each([[undefined], [null], [{ 0: upload("a") }], ["uploads"], [[]]])(
    "lists nothing for %o",
    (stored) => {
      expect(listedUploads(stored)).toEqual([]);
    },
  );
});

describe("the selection rule", () => {
  test("selects the newest upload; of equal times the one stored first", () => {
    const stored = [
      upload("old", "2025-01-01T00:00:00.000Z"),
      upload("tie-1", "2025-06-01T00:00:00.000Z"),
      upload("tie-2", "2025-06-01T00:00:00.000Z"),
    ];
    expect(selectionFor(stored)).toBe("tie-1");
    // the copy is sorted, not the stored array
    expect(stored.map((u) => u.id)).toEqual(["old", "tie-1", "tie-2"]);
  });

  test("an undated upload is selected only when it is the only one", () => {
    expect(selectionFor([upload("undated"), upload("dated", "2025-01-01T00:00:00.000Z")])).toBe(
      "dated",
    );
    expect(selectionFor([upload("undated")])).toBe("undated");
  });

  test.each([[undefined], [null], [{}], [[]], [[null, 7]]])("selects nothing for %o", (stored) => {
    expect(selectionFor(stored)).toBeNull();
  });
});
