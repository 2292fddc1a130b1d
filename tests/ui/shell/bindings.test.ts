import { afterEach, describe, expect, it, vi } from "vitest";
import { isInsideShell } from "../../../ui/shell/core";
import { loadDialogBindings, loadFileBindings, loadHttpBindings } from "../../../ui/shell/bindings";
import { openExternalUrl, openWithDefaultApp } from "../../../ui/shell/opener";
import { installFakeShell, removeFakeShell, type RecordedCall } from "../../fakeShell.mjs";

afterEach(removeFakeShell);

const bytes = (text: string) => new TextEncoder().encode(text);

describe("dialog bindings", () => {
  it("passes the open dialog's filter and treats anything but a non-empty path as cancelled", async () => {
    const answers: unknown[] = ["/home/reader/brief.pdf", null, "", ["/a.pdf"], 7];
    const calls = installFakeShell(() => answers.shift());
    const { openFileDialog } = await loadDialogBindings();
    const filters = [{ name: "Documents", extensions: ["pdf", "docx", "doc"] }];
    const results = [];
    for (let i = 0; i < 5; i++) results.push(await openFileDialog({ filters }));
    expect(results).toEqual(["/home/reader/brief.pdf", null, null, null, null]);
    expect(calls[0]).toMatchObject({
      name: "dialog.open",
      args: { multiple: false, filters },
    });
  });

  it("passes the save dialog's default path and filters", async () => {
    const calls = installFakeShell(() => "/tmp/Untitled note.docx");
    const { saveFileDialog } = await loadDialogBindings();
    const filters = [{ name: "Export", extensions: ["docx"] }];
    expect(await saveFileDialog({ defaultPath: "Untitled note.docx", filters })).toBe(
      "/tmp/Untitled note.docx",
    );
    expect(await saveFileDialog({ defaultPath: "notes" })).toBe("/tmp/Untitled note.docx");
    expect(calls.map((c) => c.args)).toEqual([
      { defaultPath: "Untitled note.docx", filters },
      { defaultPath: "notes", filters: [] },
    ]);
  });
});

describe("file bindings", () => {
  it("sends the bytes as the body and the URL-encoded path in a header", async () => {
    const calls = installFakeShell(() => null);
    const { writeFileBytes } = await loadFileBindings();
    const body = bytes("<html></html>");
    await writeFileBytes("/tmp/a note & 100%.doc", body);
    expect(calls[0].name).toBe("fs.write_file");
    expect(calls[0].args).toBe(body);
    expect(calls[0].options).toEqual({
      headers: { path: "%2Ftmp%2Fa%20note%20%26%20100%25.doc" },
    });
  });
});

describe("HTTP bindings", () => {
  const head = (status: number) => ({
    status,
    statusText: "",
    url: "https://caselaw.tessivar.app/x",
    headers: [["content-type", "application/json"]],
  });
  function fakeServer(status: number, body: string) {
    return (call: RecordedCall) => {
      switch (call.name) {
        case "http.fetch":
          return 4;
        case "http.fetch_send":
          return head(status);
        case "http.fetch_read_body":
          return body;
        default:
          return null;
      }
    };
  }

  it("resolves at the head and reads the buffered body as text once asked", async () => {
    const calls = installFakeShell(fakeServer(200, '{"celex":"62019CJ0311","title":"€"}'));
    const { httpFetch } = await loadHttpBindings();
    const response = await httpFetch("https://caselaw.tessivar.app/judgment/62019CJ0311");
    expect(response).toMatchObject({
      ok: true,
      status: 200,
      url: "https://caselaw.tessivar.app/x",
    });
    expect(calls.map((c) => c.name)).toEqual(["http.fetch", "http.fetch_send"]);
    expect(JSON.parse(await response.text())).toEqual({ celex: "62019CJ0311", title: "€" });
    expect(await response.text()).toContain("62019CJ0311");
    expect(calls.map((c) => c.name)).toEqual([
      "http.fetch",
      "http.fetch_send",
      "http.fetch_read_body",
    ]);
    expect(calls[0]).toMatchObject({
      name: "http.fetch",
      args: { method: "GET", url: "https://caselaw.tessivar.app/judgment/62019CJ0311" },
    });
    expect(calls.slice(1).every((c) => (c.args as { rid: number }).rid === 4)).toBe(true);
    expect(calls[2]?.args).toEqual({ rid: 4, text: true });
  });

  it("drops a leading byte order mark from the body", async () => {
    installFakeShell(fakeServer(200, '\uFEFF{"celex":"62019CJ0311"}'));
    const { httpFetch } = await loadHttpBindings();
    const response = await httpFetch("https://caselaw.tessivar.app/x");
    expect(JSON.parse(await response.text())).toEqual({ celex: "62019CJ0311" });
  });

  it("reports a failed status with its body", async () => {
    installFakeShell(fakeServer(503, "busy"));
    const { httpFetch } = await loadHttpBindings();
    const response = await httpFetch("https://caselaw.tessivar.app/x");
    expect([response.ok, response.status, await response.text()]).toEqual([false, 503, "busy"]);
  });

  it("rejects when the shell refuses the address, without sending", async () => {
    const calls = installFakeShell(() => {
      throw "the address http://caselaw.tessivar.app/x is outside the HTTP client's scope";
    });
    const { httpFetch } = await loadHttpBindings();
    await expect(httpFetch("http://caselaw.tessivar.app/x")).rejects.toMatch("outside");
    expect(calls.map((c) => c.name)).toEqual(["http.fetch"]);
  });

  it("an abort cancels the request in the shell, before or after the head", async () => {
    let release: (answer: unknown) => void = () => undefined;
    const calls = installFakeShell((call) => {
      if (call.name === "http.fetch_cancel") release(Promise.reject("the request was cancelled"));
      if (call.name === "http.fetch_send" || call.name === "http.fetch_read_body")
        return new Promise((done) => (release = done));
      return fakeServer(200, "")(call);
    });
    const { httpFetch } = await loadHttpBindings();

    const early = new AbortController();
    const sending = httpFetch("https://caselaw.tessivar.app/x", { signal: early.signal });
    await vi.waitFor(() => expect(calls.map((c) => c.name)).toContain("http.fetch_send"));
    early.abort();
    await expect(sending).rejects.toMatchObject({ name: "AbortError" });

    const late = new AbortController();
    calls.length = 0;
    const fetching = httpFetch("https://caselaw.tessivar.app/x", { signal: late.signal });
    await vi.waitFor(() => expect(calls.map((c) => c.name)).toContain("http.fetch_send"));
    release(head(200));
    const response = await fetching;
    const text = response.text();
    await vi.waitFor(() => expect(calls.map((c) => c.name)).toContain("http.fetch_read_body"));
    late.abort();
    await expect(text).rejects.toMatchObject({ name: "AbortError" });
    expect(calls.map((c) => c.name)).toEqual([
      "http.fetch",
      "http.fetch_send",
      "http.fetch_read_body",
      "http.fetch_cancel",
    ]);

    await expect(
      httpFetch("https://caselaw.tessivar.app/x", { signal: AbortSignal.abort() }),
    ).rejects.toMatchObject({ name: "AbortError" });
  });
});

describe("outside the shell", () => {
  it("is detected anew each time and every binding rejects", async () => {
    installFakeShell(() => null);
    expect(isInsideShell()).toBe(true);
    removeFakeShell();
    expect(isInsideShell()).toBe(false);

    const dialog = await loadDialogBindings();
    const files = await loadFileBindings();
    const http = await loadHttpBindings();
    const calls = [
      dialog.openFileDialog(),
      dialog.saveFileDialog({ defaultPath: "a.doc" }),
      dialog.showMessage("x"),
      dialog.askConfirm("x"),
      files.writeFileBytes("/tmp/a", bytes("a")),
      http.httpFetch("https://caselaw.tessivar.app/x"),
      openExternalUrl("https://example.com"),
      openWithDefaultApp("/tmp/a"),
    ];
    for (const call of calls)
      await expect(call).rejects.toBe("The desktop shell is not available.");
  });
});
