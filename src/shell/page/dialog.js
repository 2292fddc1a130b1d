// Page interface of the dialog plugin.
(function () {
  "use strict";
  const shell = window.__SHELL__;
  if (!shell || shell.dialog) return;
  const invoke = shell.core.invoke;
  Object.defineProperty(shell, "dialog", {
    value: Object.freeze({
      open: (options) => invoke("dialog.open", options || {}),
      save: (options) => invoke("dialog.save", options || {}),
      message: (message, options) =>
        invoke("dialog.message", { ...options, message: String(message) }),
      ask: (message, options) => invoke("dialog.ask", { ...options, message: String(message) }),
      confirm: (message, options) =>
        invoke("dialog.confirm", { ...options, message: String(message) }),
    }),
    enumerable: true,
  });
})();
