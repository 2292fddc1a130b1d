// The page's calls to the shell in the real window: large bodies in pieces and back, the errors
// they answer, and the callers the shell refuses.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import {
  outcome,
  sleep,
  startOnStartPage,
  startPage,
  stateFileOf,
  storeOf,
  waitUntil,
} from "./webdriver.mjs";

describe("calls between the page and the shell", () => {
  let app;
  before(async () => {
    app = await startOnStartPage();
    // The first start writes its workspace; the saves below come after it.
    await waitUntil(() => existsSync(stateFileOf(app.home)), 10000, "the first start's save");
  });
  after(() => app.close());

  test("a workspace larger than many pieces is saved and loaded back whole", async () => {
    // Three-byte and four-byte characters fall on piece boundaries as well as within them.
    const same = await app.run(`
      const body = "<p>" + "Arrêt – 62019CJ0311 § 𝔄 ".repeat(120000) + "</p>";
      window.bigState = { version: 3, notes: [{ id: "n", bodyHtml: body }], activeNoteId: "n" };
      const saved = await __SHELL_BRIDGE__.invoke("save_tessivar_state", { state: bigState });
      const loaded = await __SHELL_BRIDGE__.invoke("get_tessivar_state");
      return [saved, loaded.notes[0].bodyHtml === body, body.length];`);
    assert.deepEqual(same.slice(0, 2), [null, true]);
    assert.ok(same[2] > 2_000_000);
    const stored = JSON.parse(readFileSync(stateFileOf(app.home), "utf8"));
    assert.equal(stored.notes[0].bodyHtml.length, same[2]);
  });

  test("raw bytes larger than a piece are written and read back unchanged", async () => {
    const path = `${app.home}/bytes.bin`;
    const same = await app.run(
      `const bytes = new Uint8Array(700000).map((_, at) => (at * 7919) % 256);
       await __SHELL__.fs.writeFile(arguments[0], bytes);
       const back = await __SHELL__.fs.readFile(arguments[0]);
       return back.length === bytes.length && back.every((value, at) => value === bytes[at]);`,
      path,
    );
    assert.equal(same, true);
    assert.equal(readFileSync(path).length, 700000);
  });

  test("a stored file's stretches come whole, each with its length before its bytes", async () => {
    // Lengths about one read of the answer's stream and across it, and a stretch past the end.
    const file = Buffer.from(new Uint8Array(300000).map((_, at) => (at * 7919) >> 3));
    const path = join(storeOf(app.home), "uploads/stretches.pdf");
    mkdirSync(join(path, ".."), { recursive: true });
    writeFileSync(path, file);
    for (const [offset, length] of [
      [0, 1],
      [1, 4016],
      [7, 4017],
      [5000, 8033],
      [17, 250000],
      [290000, 20000],
      [300000, 10],
    ]) {
      const answer = await app.run(
        `const { length, body } = await __SHELL_BRIDGE__.invokeStream("read_local_pdf_bytes",
           { path: arguments[0], offset: arguments[1], length: arguments[2] });
         return { length, bytes: Array.from(new Uint8Array(await new Response(body).arrayBuffer())) };`,
        path,
        offset,
        length,
      );
      const expected = file.subarray(offset, offset + length);
      assert.equal(answer.length, expected.length || null, `${offset}+${length}`);
      assert.ok(Buffer.from(answer.bytes).equals(expected), `${offset}+${length}`);
    }
  });

  test("a large bad body is refused with the store's own text and the file is kept", async () => {
    const before = readFileSync(stateFileOf(app.home), "utf8");
    const deep = await outcome(
      app,
      `__SHELL_BRIDGE__.invoke("save_tessivar_state", { state: {
        version: 3, pad: "x".repeat(600000),
        deep: JSON.parse("[".repeat(1500) + "]".repeat(1500)) } })`,
    );
    assert.deepEqual(deep, [
      "rejected",
      "nesting too deep: more than 1000 levels of arrays and objects",
    ]);
    assert.deepEqual(
      await outcome(app, `__SHELL_BRIDGE__.invoke("save_tessivar_state", new Uint8Array(600000))`),
      [
        "rejected",
        'Invalid argument "state" for command "save_tessivar_state": the arguments were sent as raw bytes, not as JSON',
      ],
    );
    assert.equal(readFileSync(stateFileOf(app.home), "utf8"), before);
  });

  test("refuses a caller without this run's token, another method and any navigation", async () => {
    const refusals = await app.run(`
      const answer = async (init) => {
        const response = await fetch("/__shell/call?get_tessivar_state", init);
        return [response.status, await response.text()];
      };
      const call = { "Content-Type": "application/json" };
      return [
        await answer({ method: "POST", headers: call, body: "{}" }),
        await answer({ method: "POST", headers: { ...call, "X-Shell-Token": "guessed" }, body: "{}" }),
        await answer({ method: "POST", headers: { "X-Shell-Token": "guessed", "X-Shell-Piece": "1" },
                       body: "x" }),
        await answer({ method: "GET" }),
      ];`);
    const refused = "calls are accepted only from the application's own pages";
    assert.deepEqual(refusals, [
      [403, refused],
      [403, refused],
      [403, refused],
      [405, "calls are accepted only as POST requests"],
    ]);
    await app.run("window.stayed = true; return null;");
    for (const navigate of [
      `const form = document.createElement("form");
       form.method = "post";
       form.action = "/__shell/call";
       document.body.append(form);
       form.submit();`,
      `location.href = "/__shell/call?cmd=get_tessivar_state";`,
    ]) {
      await app.run(`${navigate} return null;`);
      await sleep(300);
      assert.equal(await app.url(), startPage);
    }
    // The page is the one that was there, and its calls still go through.
    assert.deepEqual(
      await outcome(
        app,
        `__SHELL_BRIDGE__.invoke("get_saved_celex").then((c) => [window.stayed, c])`,
      ),
      ["resolved", [true, []]],
    );
  });
});
