// Core page interface: the bridge and the public global object. The shell puts a secret of
// this run in place of the token below, so only this top-level page can send commands.
(function () {
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.shell;
  if (!channel || window.__SHELL_BRIDGE__) return;
  const token = "__SHELL_TOKEN__";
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

  // Typed arrays do not survive the message channel, so raw bytes travel as Base64 text.
  function base64(bytes) {
    let binary = "";
    for (let at = 0; at < bytes.length; at += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    return btoa(binary);
  }

  function invoke(cmd, args, options) {
    let message;
    try {
      const bytes = bytesOf(args);
      message = {
        token: token,
        cmd: String(cmd),
        headers: (options && options.headers) || {},
      };
      if (bytes) message.body = base64(bytes);
      else message.args = JSON.stringify(args === undefined ? {} : args);
    } catch (error) {
      return Promise.reject(plainError(error));
    }
    return channel.postMessage(message).then(
      (value) => value,
      (error) => {
        throw plainError(error);
      },
    );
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

  function runCloseHooks() {
    return Promise.allSettled(
      closeHooks.map((hook) => {
        try {
          return hook();
        } catch (error) {
          return Promise.reject(error);
        }
      }),
    ).then(() => null);
  }

  const bridge = Object.freeze({ invoke, onCloseRequested, runCloseHooks });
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
