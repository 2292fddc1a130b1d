// The shell's page scripts, run in a DOM without the shell.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { describe, test } from "node:test";

const require = createRequire(resolve(import.meta.dirname, "../../ui/package.json"));
const { JSDOM } = require("jsdom");
const script = (name) =>
  readFileSync(resolve(import.meta.dirname, "../../src/shell/page", name), "utf8");

function page(setup = () => {}) {
  const dom = new JSDOM("<!doctype html><body></body>", { runScripts: "outside-only" });
  setup(dom.window);
  return dom.window;
}

describe("plugin namespace scripts", () => {
  for (const name of ["dialog.js", "fs.js", "http.js", "opener.js"]) {
    test(`${name} does nothing without the public global object`, () => {
      const window = page();
      window.eval(script(name));
      assert.equal(window.__SHELL__, undefined);
    });
  }

  test("the core script does nothing unless the shell put in the token of its run", () => {
    const window = page();
    window.eval(script("core.js"));
    assert.equal(window.__SHELL__, undefined);
    assert.equal(window.__SHELL_BRIDGE__, undefined);
  });
});

// A page of the shell whose calls go to `answer(request)`, which gives [status, text, content
// type] (a plain text when the type is left out) or a promise of it; `sent` keeps every request
// with its headers and its body as bytes.
function shellPage(answer) {
  const sent = [];
  const window = page((w) => {
    w.TextEncoder = TextEncoder;
    w.fetch = async (url, init) => {
      const request = { url, ...init, body: new Uint8Array(init.body) };
      sent.push(request);
      const [status, text, type = "text/plain; charset=utf-8"] = await answer(request);
      return {
        ok: status === 200,
        status,
        text: async () => text,
        headers: new Headers({ "Content-Length": String(text.length), "Content-Type": type }),
        body: new Response(text).body,
      };
    };
  });
  window.eval(script("core.js").replace("__SHELL_TOKEN__", "run-token"));
  for (const name of ["dialog.js", "fs.js", "http.js", "opener.js"]) window.eval(script(name));
  return { window, sent };
}

const text = (bytes) => new TextDecoder().decode(bytes);
const json = (value) => [200, JSON.stringify(value), "application/json"];

describe("the bridge", () => {
  test("answers arrive as JSON text or plain text, told apart by their type", async () => {
    const answers = [
      json({ notes: [1, "t"] }),
      [200, "just text"],
      [200, ""],
      json("quoted"),
      [200, '{"a":1}', "text/plain"],
    ];
    const { window } = shellPage(() => answers.shift());
    const invoke = window.__SHELL_BRIDGE__.invoke;
    assert.equal(JSON.stringify(await invoke("get_tessivar_state")), '{"notes":[1,"t"]}');
    assert.equal(await invoke("read_local_pdf_base64", { path: "/a" }), "just text");
    assert.equal(await invoke("read_local_pdf_base64", { path: "/b" }), "");
    assert.equal(await invoke("x"), "quoted");
    assert.equal(await invoke("x"), '{"a":1}');
  });

  test("posts JSON arguments with the run's token, the command named in the query", async () => {
    const { window, sent } = shellPage(() => json({ ok: 1 }));
    assert.equal(
      JSON.stringify(await window.__SHELL_BRIDGE__.invoke("get_notes", { a: "é" })),
      '{"ok":1}',
    );
    await window.__SHELL_BRIDGE__.invoke("a b/é?", {});
    assert.deepEqual(
      sent.map((request) => request.url),
      ["/__shell/call?get_notes", "/__shell/call?a%20b%2F%C3%A9%3F"],
    );
    assert.equal(sent[0].method, "POST");
    assert.equal(sent[0].headers["X-Shell-Token"], "run-token");
    assert.equal(sent[0].headers["Content-Type"], "application/json");
    assert.equal(text(sent[0].body), '{"a":"é"}');
  });

  test("rejects with the plain error text, not an error object", async () => {
    const { window } = shellPage(() => [400, "PDF file not found"]);
    await assert.rejects(window.__SHELL_BRIDGE__.invoke("read_local_pdf_base64", {}), (error) => {
      assert.equal(error, "PDF file not found");
      return true;
    });
    const failing = shellPage(() => Promise.reject(new TypeError("Load failed")));
    await assert.rejects(failing.window.__SHELL_BRIDGE__.invoke("get_notes"), (error) => {
      assert.equal(error, "Load failed");
      return true;
    });
  });

  test("a call for bytes asks for them and resolves with the answer's stream", async () => {
    const { window, sent } = shellPage(() => [200, "%PDF-1.7"]);
    const answer = await window.__SHELL_BRIDGE__.invokeStream("read_local_pdf_bytes", {
      path: "/a",
    });
    assert.equal(answer.length, 8);
    assert.equal(await new Response(answer.body).text(), "%PDF-1.7");
    assert.equal(sent[0].headers["X-Shell-Answer"], "bytes");
    assert.equal(text(sent[0].body), '{"path":"/a"}');
    const failing = shellPage(() => [400, "PDF file not found"]);
    await assert.rejects(
      failing.window.__SHELL_BRIDGE__.invokeStream("read_local_pdf_bytes", {}),
      (error) => error === "PDF file not found",
    );
    await window.__SHELL_BRIDGE__.invoke("get_notes");
    assert.equal(sent[1].headers["X-Shell-Answer"], undefined);
  });

  test("sends raw bytes as the body with headers beside them", async () => {
    const { window, sent } = shellPage(() => json(null));
    await window.__SHELL__.fs.writeFile("/tmp/a b.doc", new Uint8Array([1, 2]));
    assert.equal(sent[0].url, "/__shell/call?fs.write_file");
    assert.equal(sent[0].headers["Content-Type"], "application/octet-stream");
    assert.deepEqual(Array.from(sent[0].body), [1, 2]);
    assert.equal(
      decodeURIComponent(sent[0].headers["X-Shell-Headers"]),
      '{"path":"%2Ftmp%2Fa%20b.doc"}',
    );
  });

  test("a large body goes ahead in labelled pieces, a few at a time, and the call brings the last", async () => {
    const release = [];
    const { window, sent } = shellPage(
      (request) =>
        new Promise((done) =>
          release.push(() =>
            done(
              request.url.endsWith("state") && !request.headers["X-Shell-Piece"]
                ? json(null)
                : [200, ""],
            ),
          ),
        ),
    );
    const args = { state: { body: "§ 𝔄 ".repeat(400000) } };
    const whole = new TextEncoder().encode(JSON.stringify(args));
    const count = Math.ceil(whole.length / (256 * 1024));
    const answered = window.__SHELL_BRIDGE__.invoke("save_tessivar_state", args);
    const settle = () => new Promise((done) => setTimeout(done, 5));
    await settle();
    assert.equal(sent.length, 4, "four pieces travel at once");
    while (release.length > 0) {
      release.shift()();
      await settle();
    }
    assert.equal(await answered, null);
    assert.equal(sent.length, count);
    const pieces = sent.slice(0, -1);
    const name = pieces[0].headers["X-Shell-Piece"].split(" ")[0];
    assert.deepEqual(
      pieces.map((p) => [p.headers["X-Shell-Piece"], p.headers["X-Shell-Token"], p.body.length]),
      pieces.map((_, i) => [`${name} ${i}`, "run-token", 256 * 1024]),
    );
    const last = sent.at(-1);
    assert.equal(last.headers["X-Shell-Pieces"], `${name} ${count - 1}`);
    assert.equal(last.url, "/__shell/call?save_tessivar_state");
    assert.equal(text(Buffer.concat(sent.map((p) => p.body))), JSON.stringify(args));

    // The next body has another name; so does a body of a page loaded again.
    void window.__SHELL_BRIDGE__.invoke("save_tessivar_state", args);
    await settle();
    const again = shellPage(() => new Promise(() => {}));
    void again.window.__SHELL_BRIDGE__.invoke("save_tessivar_state", args);
    await settle();
    const names = [sent.at(-1), again.sent[0]].map((p) => p.headers["X-Shell-Piece"].split(" ")[0]);
    assert.equal(new Set([name, ...names]).size, 3);
  });

  test("a refused piece rejects the call with its text and sends no call", async () => {
    const { window, sent } = shellPage((request) =>
      request.headers["X-Shell-Piece"]?.endsWith(" 1")
        ? [400, "too many pieces are waiting"]
        : [200, ""],
    );
    await assert.rejects(
      window.__SHELL_BRIDGE__.invoke("save_tessivar_state", { state: "x".repeat(3 << 20) }),
      (error) => error === "too many pieces are waiting",
    );
    assert.ok(sent.every((p) => p.headers["X-Shell-Piece"] !== undefined));
  });

  test("arguments already encoded travel in the parts the page gives, split where large", async () => {
    const { window, sent } = shellPage(() => json(7));
    async function* parts() {
      yield new TextEncoder().encode('{"base":0,');
      yield new Uint8Array(300 * 1024).fill(32);
      yield new TextEncoder().encode('"changes":[]}');
    }
    assert.equal(await window.__SHELL_BRIDGE__.invokeEncoded("save_state_changes", parts()), 7);
    assert.deepEqual(
      sent.map((p) => p.body.length),
      [10, 256 * 1024, 44 * 1024, 13],
    );
    assert.equal(sent.at(-1).headers["Content-Type"], "application/json");
  });

  test("bytes answered as Base64 reach the page as byte values", async () => {
    const { window } = shellPage(() => [200, "AP8Q"]);
    assert.deepEqual(Array.from(await window.__SHELL__.fs.readFile("/tmp/a")), [0, 255, 16]);
    assert.deepEqual(Array.from(await window.__SHELL__.http.readBody(4)), [0, 255, 16]);
  });

  test("namespaces are read-only", () => {
    const { window } = shellPage(() => json(null));
    assert.equal(Reflect.set(window.__SHELL__, "dialog", null), false);
    assert.equal(typeof window.__SHELL__.dialog.open, "function");
  });

  test("close hooks are awaited; the first failure's text is the answer", async () => {
    const { window } = shellPage(() => json(null));
    const ran = [];
    window.__SHELL_BRIDGE__.onCloseRequested(
      () => new Promise((done) => setTimeout(() => done(ran.push("saved")), 20)),
    );
    assert.equal(await window.__SHELL_BRIDGE__.runCloseHooks(), null);
    window.__SHELL_BRIDGE__.onCloseRequested(() => {
      throw new Error("broken");
    });
    window.__SHELL_BRIDGE__.onCloseRequested(() => Promise.reject("not saved"));
    assert.equal(await window.__SHELL_BRIDGE__.runCloseHooks(), "broken");
    assert.deepEqual(ran, ["saved", "saved"]);
  });
});

describe("link-click script", () => {
  const cases = [
    { name: "plain link", href: "https://eur-lex.europa.eu/", opened: false },
    { name: "target _blank", href: "https://eur-lex.europa.eu/", target: "_blank", opened: true },
    { name: "Control held", href: "https://a.example/", init: { ctrlKey: true }, opened: true },
    { name: "Shift held", href: "http://a.example/", init: { shiftKey: true }, opened: true },
    { name: "mailto", href: "mailto:a@b.example", target: "_blank", opened: true },
    { name: "tel", href: "tel:+31201234567", target: "_blank", opened: true },
    { name: "ftp", href: "ftp://a.example/", target: "_blank", opened: false },
    { name: "file", href: "file:///etc/hosts", target: "_blank", opened: false },
    {
      name: "Command held",
      href: "https://a.example/",
      target: "_blank",
      init: { metaKey: true },
      opened: false,
    },
    {
      name: "Option held",
      href: "https://a.example/",
      target: "_blank",
      init: { altKey: true },
      opened: false,
    },
    {
      name: "middle button",
      href: "https://a.example/",
      target: "_blank",
      init: { button: 1 },
      opened: false,
    },
    {
      name: "already cancelled",
      href: "https://a.example/",
      target: "_blank",
      cancel: true,
      opened: false,
    },
    {
      name: "child of the anchor",
      href: "https://a.example/",
      target: "_blank",
      child: true,
      opened: true,
    },
  ];
  for (const c of cases) {
    test(`${c.name}: ${c.opened ? "opened by the system" : "left to the page"}`, () => {
      const opened = [];
      const window = page((w) => {
        w.__SHELL__ = { opener: { openUrl: (url) => (opened.push(url), Promise.resolve()) } };
      });
      window.eval(script("link_click.js"));
      const anchor = window.document.createElement("a");
      anchor.href = c.href;
      if (c.target) anchor.target = c.target;
      anchor.innerHTML = "<span>link</span>";
      window.document.body.append(anchor);
      if (c.cancel) anchor.addEventListener("click", (event) => event.preventDefault());
      const event = new window.MouseEvent("click", { bubbles: true, cancelable: true, ...c.init });
      (c.child ? anchor.firstChild : anchor).dispatchEvent(event);
      assert.equal(opened.length, c.opened ? 1 : 0);
      if (c.opened) {
        assert.equal(opened[0], anchor.href);
        assert.equal(event.defaultPrevented, true);
      } else if (!c.cancel) {
        assert.equal(event.defaultPrevented, false);
      }
    });
  }
});

describe("alert and confirm replacement", () => {
  test("alert returns at once and confirm returns a promise of the answer", async () => {
    const shown = [];
    let answer;
    const window = page((w) => {
      w.__SHELL__ = {
        dialog: {
          message: (text) => (shown.push(text), new Promise(() => {})),
          confirm: (text) => new Promise((done) => (answer = () => done(text === "Delete?"))),
        },
      };
    });
    window.eval(script("alert_confirm.js"));
    assert.equal(window.alert(42), undefined);
    window.alert();
    assert.deepEqual(shown, ["42", ""]);
    const result = window.confirm("Delete?");
    assert.equal(typeof result.then, "function");
    answer();
    assert.equal(await result, true);
  });
});
