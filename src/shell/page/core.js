// Core page interface: the bridge and the public global object. The shell puts a secret of
// this run in place of the token below, so only this top-level page can send commands.
(function () {
  "use strict";
  const token = "__SHELL_TOKEN__";
  if (token.startsWith("__SHELL_") || window.__SHELL_BRIDGE__) return;
  // Taken before any page script runs, so no page script sees the token go by.
  const send = window.fetch.bind(window);
  const closeHooks = [];

  function plainError(error) {
    if (error && typeof error.message === "string") return error.message;
    return String(error);
  }

  function bytesOf(args) {
    if (args instanceof ArrayBuffer) return new Uint8Array(args);
    if (ArrayBuffer.isView(args))
      return new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
    return null;
  }

  // The answer's text, read as it comes and decoded once whole: WebKit's own text() of a large
  // answer that came in many small reads takes several times as long.
  async function textOf(response) {
    if (!response.body) return "";
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.length;
    }
    return new TextDecoder().decode(whole);
  }

  // What an answer is, by its content type: JSON text, parsed here on the page's thread, or a
  // plain text.
  function valueOf(response, text) {
    const type = (response.headers.get("Content-Type") || "").split(";")[0].trim();
    return type === "application/json" ? JSON.parse(text) : text;
  }

  // A call is a POST of its JSON arguments or raw bytes to the shell's own address, with the
  // command's name as the query. The answer's content type says what it is: JSON text or a plain
  // text; a call that failed answers with an error status and the plain error text. A call that
  // asks for bytes gets them as they come instead, the answer's stream and its length, so that no
  // one large buffer of them is made on the page's thread.
  function post(cmd, headers, body, asStream) {
    return send("/__shell/call?" + encodeURIComponent(cmd), {
      method: "POST",
      cache: "no-store",
      redirect: "error",
      headers: Object.assign({ "X-Shell-Token": token }, headers),
      body: body,
    }).then((response) => {
      if (response.ok && asStream) {
        const length = Number(response.headers.get("Content-Length"));
        return {
          length: Number.isFinite(length) && length > 0 ? length : null,
          body: response.body,
        };
      }
      return textOf(response).then((answer) => {
        if (!response.ok) throw answer;
        return valueOf(response, answer);
      });
    });
  }

  // A large body goes ahead in pieces of at most 256 KiB, a few requests at a time, so that no one
  // request holds the shell's main loop for long; the call itself brings the last piece. Each
  // piece is labelled with its body's name, unique in this run, and its index; the call names the
  // body and the number of pieces before it.
  const piece = 256 * 1024;
  const piecesInFlight = 4;
  const run = Array.from(crypto.getRandomValues(new Uint32Array(2)), (n) => n.toString(36)).join(
    "",
  );
  let bodies = 0;

  // `parts`: the body's bytes in order, as an iterable or async iterable of byte arrays.
  async function call(cmd, headers, parts, asStream) {
    const name = run + "-" + ++bodies;
    const inFlight = new Set();
    let count = 0;
    let failed = null;
    let held = null;
    const sendHeld = async () => {
      const sent = post(cmd, { "X-Shell-Piece": name + " " + count++ }, held).catch((error) => {
        failed = failed || { error };
      });
      inFlight.add(sent);
      sent.then(() => inFlight.delete(sent));
      while (inFlight.size >= piecesInFlight) await Promise.race(inFlight);
      if (failed) throw failed.error;
    };
    for await (const part of parts) {
      for (let at = 0; at < part.length; at += piece) {
        if (held) await sendHeld();
        held = part.subarray(at, at + piece);
      }
    }
    await Promise.all(inFlight);
    if (failed) throw failed.error;
    if (count > 0) headers["X-Shell-Pieces"] = name + " " + count;
    return post(cmd, headers, held || new Uint8Array(0), asStream);
  }

  function headersOf(options, type) {
    return {
      "Content-Type": type,
      "X-Shell-Headers": encodeURIComponent(JSON.stringify((options && options.headers) || {})),
    };
  }

  function invoke(cmd, args, options) {
    return sendCall(cmd, args, options, false);
  }

  // A command whose answer is bytes, taken as a stream of them: nothing is decoded or gathered on
  // the page's thread.
  function invokeStream(cmd, args, options) {
    return sendCall(cmd, args, options, true);
  }

  function sendCall(cmd, args, options, asStream) {
    let name, headers, bytes;
    try {
      name = String(cmd);
      const raw = bytesOf(args);
      bytes = raw || new TextEncoder().encode(JSON.stringify(args === undefined ? {} : args));
      headers = headersOf(options, raw ? "application/octet-stream" : "application/json");
      if (asStream) headers["X-Shell-Answer"] = "bytes";
    } catch (error) {
      return Promise.reject(plainError(error));
    }
    return call(name, headers, [bytes], asStream).catch((error) => {
      throw plainError(error);
    });
  }

  // A call whose JSON arguments the page has already encoded, as UTF-8 bytes in parts that may
  // still be coming: each part is sent while the next is made.
  function invokeEncoded(cmd, parts, options) {
    return call(String(cmd), headersOf(options, "application/json"), parts).catch((error) => {
      throw plainError(error);
    });
  }

  // Bytes answer as Base64 text; the page gets them as an array of byte values.
  function invokeBytes(cmd, args, options) {
    return invoke(cmd, args, options).then((text) => {
      const binary = atob(text);
      const bytes = new Array(binary.length);
      for (let at = 0; at < binary.length; ++at) bytes[at] = binary.charCodeAt(at);
      return bytes;
    });
  }

  function onCloseRequested(hook) {
    if (typeof hook === "function") closeHooks.push(hook);
  }

  // Answers null when every hook has finished its work, else the text of the first that failed,
  // which the shell shows when it asks whether to close anyway.
  function runCloseHooks() {
    return Promise.allSettled(
      closeHooks.map((hook) => {
        try {
          return hook();
        } catch (error) {
          return Promise.reject(error);
        }
      }),
    ).then((outcomes) => {
      const failed = outcomes.find((outcome) => outcome.status === "rejected");
      return failed ? plainError(failed.reason) : null;
    });
  }

  const bridge = Object.freeze({
    invoke,
    invokeStream,
    invokeEncoded,
    onCloseRequested,
    runCloseHooks,
  });
  Object.defineProperty(window, "__SHELL_BRIDGE__", { value: bridge });
  Object.defineProperty(window, "__SHELL__", {
    value: { core: Object.freeze({ invoke, invokeBytes }) },
    enumerable: true,
  });
})();

// Drag regions: a primary-button press directly on an element marked data-shell-drag-region
// (any value but "false") moves the window; a double click toggles its maximised size.
(function () {
  "use strict";
  const bridge = window.__SHELL_BRIDGE__;
  if (!bridge) return;
  window.addEventListener("mousedown", function (event) {
    const target = event.target;
    if (event.button !== 0 || !(target instanceof Element)) return;
    const marker = target.getAttribute("data-shell-drag-region");
    if (marker === null || marker === "false") return;
    event.preventDefault();
    const command = event.detail === 2 ? "window.toggle_maximize" : "window.start_dragging";
    bridge.invoke(command, {}).catch(function () {});
  });
})();
