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

  test("the core script does nothing without the shell's message channel", () => {
    const window = page();
    window.eval(script("core.js"));
    assert.equal(window.__SHELL__, undefined);
    assert.equal(window.__SHELL_BRIDGE__, undefined);
  });
});

function shellPage(answer) {
  const sent = [];
  const window = page((w) => {
    w.webkit = {
      messageHandlers: {
        shell: {
          postMessage: (message) => {
            sent.push(message);
            return answer(message);
          },
        },
      },
    };
  });
  for (const name of ["core.js", "dialog.js", "fs.js", "http.js", "opener.js"])
    window.eval(script(name));
  return { window, sent };
}

describe("the bridge", () => {
  test("sends JSON arguments and resolves with the value", async () => {
    const { window, sent } = shellPage(() => Promise.resolve({ ok: 1 }));
    assert.deepEqual(await window.__SHELL_BRIDGE__.invoke("get_notes", { a: 1 }), { ok: 1 });
    assert.equal(sent[0].cmd, "get_notes");
    assert.equal(sent[0].args, '{"a":1}');
  });

  test("rejects with the plain error text, not an error object", async () => {
    const { window } = shellPage(() => Promise.reject(new Error("PDF file not found")));
    await assert.rejects(window.__SHELL_BRIDGE__.invoke("read_local_pdf_base64", {}), (error) => {
      assert.equal(error, "PDF file not found");
      return true;
    });
  });

  test("sends raw bytes as the body with headers beside them", async () => {
    const { window, sent } = shellPage(() => Promise.resolve(null));
    await window.__SHELL__.fs.writeFile("/tmp/a b.doc", new Uint8Array([1, 2]));
    assert.equal(sent[0].cmd, "fs.write_file");
    assert.equal(sent[0].body, "AQI=");
    assert.equal(sent[0].args, undefined);
    assert.equal(JSON.stringify(sent[0].headers), '{"path":"%2Ftmp%2Fa%20b.doc"}');
  });

  test("bytes answered as Base64 reach the page as byte values", async () => {
    const { window } = shellPage(() => Promise.resolve("AP8Q"));
    assert.deepEqual(Array.from(await window.__SHELL__.fs.readFile("/tmp/a")), [0, 255, 16]);
    assert.deepEqual(Array.from(await window.__SHELL__.http.readBody(4)), [0, 255, 16]);
  });

  test("namespaces are read-only", () => {
    const { window } = shellPage(() => Promise.resolve(null));
    assert.equal(Reflect.set(window.__SHELL__, "dialog", null), false);
    assert.equal(typeof window.__SHELL__.dialog.open, "function");
  });

  test("close hooks are awaited, a failing one does not stop the rest", async () => {
    const { window } = shellPage(() => Promise.resolve(null));
    const ran = [];
    window.__SHELL_BRIDGE__.onCloseRequested(() => {
      throw new Error("broken");
    });
    window.__SHELL_BRIDGE__.onCloseRequested(
      () => new Promise((done) => setTimeout(() => done(ran.push("saved")), 20)),
    );
    assert.equal(await window.__SHELL_BRIDGE__.runCloseHooks(), null);
    assert.deepEqual(ran, ["saved"]);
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
