import { afterEach, describe, expect, it, vi } from "vitest";
import { exportFailedMessage, exportNoteToWord } from "../../../ui/export/exportNoteToWord";
import { saveExportFile } from "../../../ui/export/saveExportFile";
import { installFakeShell, removeFakeShell, type RecordedCall } from "../../fakeShell.mjs";
import { exportLabels, note } from "./fixtures";

afterEach(() => {
  removeFakeShell();
  vi.restoreAllMocks();
});

const bytes = new TextEncoder().encode("<p>note</p>");

/** A shell whose save dialog answers `chosen` and whose write answers `write`. */
function shellAnswering(
  chosen: string | null,
  write: (call: RecordedCall) => unknown = () => null,
) {
  return installFakeShell((call) => (call.name === "dialog.save" ? chosen : write(call)));
}

describe("saveExportFile inside the shell", () => {
  it("asks for a path with one Export filter and writes the bytes there", async () => {
    const calls = shellAnswering("/home/reader/Smith v Jones 2020.docx");
    expect(await saveExportFile("Smith v Jones 2020.docx", bytes, "ignored")).toEqual({
      kind: "saved",
    });
    expect(calls.map((call) => call.name)).toEqual(["dialog.save", "fs.write_file"]);
    expect(calls[0].args).toEqual({
      defaultPath: "Smith v Jones 2020.docx",
      filters: [{ name: "Export", extensions: ["docx"] }],
    });
    expect(calls[1].args).toEqual(bytes);
    expect(calls[1].options?.headers?.path).toBe(
      encodeURIComponent("/home/reader/Smith v Jones 2020.docx"),
    );
  });

  it("offers no filter for a name without extension", async () => {
    const calls = shellAnswering("/tmp/notes");
    await saveExportFile("notes", bytes, "ignored");
    expect(calls[0].args).toEqual({ defaultPath: "notes", filters: [] });
  });

  it("writes nothing when the dialog is cancelled", async () => {
    const calls = shellAnswering(null);
    expect(await saveExportFile("a.doc", bytes, "ignored")).toEqual({ kind: "cancelled" });
    expect(calls.map((call) => call.name)).toEqual(["dialog.save"]);
  });

  it.each([
    ["a refused write", "dialog.save", "forbidden path: a.doc is outside the file-system scope"],
    ["a failing dialog", "dialog.save", "no display"],
    ["a failing write", "fs.write_file", "Permission denied (os error 13)"],
  ])("reports %s with its reason, never a download", async (_, failing, reason) => {
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click");
    installFakeShell((call) => {
      if (call.name === failing) throw reason;
      return call.name === "dialog.save" ? "/tmp/a.doc" : null;
    });
    expect(await saveExportFile("a.doc", bytes, "ignored")).toEqual({ kind: "failed", reason });
    expect(click).not.toHaveBeenCalled();
  });
});

describe("saveExportFile outside the shell", () => {
  it("downloads the bytes under the name with the given type", async () => {
    const blobs: Blob[] = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      blobs.push(blob);
      return "blob:export";
    });
    URL.revokeObjectURL = vi.fn();
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      expect(document.body.contains(this)).toBe(true);
    });
    const type = "application/msword;charset=utf-8";
    expect(await saveExportFile("note.doc", bytes, type)).toEqual({ kind: "saved" });
    const clicked = click.mock.contexts[0] as HTMLAnchorElement | undefined;
    expect([clicked?.download, clicked?.getAttribute("href")]).toEqual(["note.doc", "blob:export"]);
    expect(document.body.contains(clicked!)).toBe(false);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:export");
    expect(blobs[0].type).toBe(type);
    expect([...new Uint8Array(await blobs[0].arrayBuffer())]).toEqual([...bytes]);
  });
});

describe("exportNoteToWord's messages", () => {
  const inputs = (bodyHtml = "<p>x</p>") => ({
    ...exportLabels(),
    note: note("Brief", bodyHtml),
    bodyNodes: null,
  });

  it.each([
    ["a cancelled dialog", null, () => null, exportFailedMessage],
    [
      "a refused write",
      "relative.doc",
      () => Promise.reject("forbidden path: relative.doc is outside the file-system scope"),
      `${exportFailedMessage}\nforbidden path: relative.doc is outside the file-system scope`,
    ],
  ])("shows the failure for %s", async (_, chosen, write, message) => {
    shellAnswering(chosen, write);
    const shown: string[] = [];
    await exportNoteToWord("doc", inputs(), (text) => shown.push(text));
    expect(shown).toEqual([message]);
  });

  it("shows nothing after a save and does nothing without a note", async () => {
    const calls = shellAnswering("/tmp/Brief.doc");
    const shown: string[] = [];
    await exportNoteToWord("DOC", inputs(), (text) => shown.push(text));
    await exportNoteToWord("doc", { ...inputs(), note: undefined }, (text) => shown.push(text));
    expect(shown).toEqual([]);
    expect(calls.filter((call) => call.name === "fs.write_file")).toHaveLength(1);
  });

  it("shows a failure while building and asks for no path", async () => {
    const calls = shellAnswering("/tmp/Brief.docx");
    const broken = inputs();
    Object.defineProperty(broken.note, "bodyHtml", {
      get: () => {
        throw new Error("unreadable body");
      },
    });
    const shown: string[] = [];
    await exportNoteToWord("docx", broken, (text) => shown.push(text));
    expect(shown).toEqual([`${exportFailedMessage}\nunreadable body`]);
    expect(calls).toEqual([]);
  });
});
