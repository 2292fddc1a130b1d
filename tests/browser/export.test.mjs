import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { describe, it } from "node:test";
import { useBrowser } from "./support.mjs";

describe("Word export on a plain web page", () => {
  const session = useBrowser();

  it("downloads .doc and .docx, loading the .docx writer only for the first .docx", async () => {
    const page = await session.open({ shell: "none" });
    const writerRequests = [];
    page.on("request", (request) => {
      if (/\/assets\/asDocx-/.test(request.url())) writerRequests.push(request.url());
    });
    await page.getByRole("button", { name: "Create a note" }).click();
    await page.locator(".editor-area").click();
    await page.keyboard.type("Held = 1");

    const exportAs = async (item) => {
      await page.getByRole("button", { name: "Export Word" }).click();
      const [download] = await Promise.all([
        page.waitForEvent("download"),
        page.getByRole("button", { name: item, exact: true }).click(),
      ]);
      assert.equal(await page.getByRole("button", { name: item, exact: true }).count(), 0);
      return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
    };

    const doc = await exportAs("Export .doc");
    assert.equal(doc.name, "Untitled note.doc");
    const text = doc.bytes.toString("utf8");
    assert.ok(text.startsWith("\n<html>"));
    assert.match(text, /<h1>Untitled note<\/h1>/);
    assert.match(text, /Held = 1/);
    assert.deepEqual(writerRequests, []);

    for (let round = 0; round < 2; round++) {
      const docx = await exportAs("Export .docx");
      assert.equal(docx.name, "Untitled note.docx");
      assert.equal(docx.bytes.subarray(0, 2).toString("latin1"), "PK");
    }
    assert.equal(writerRequests.length, 1);
  });
});
