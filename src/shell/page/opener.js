// Page interface of the link-opening plugin.
(function () {
  "use strict";
  const shell = window.__SHELL__;
  if (!shell || shell.opener) return;
  const invoke = shell.core.invoke;
  Object.defineProperty(shell, "opener", {
    value: Object.freeze({
      openUrl: (url) => invoke("opener.open_url", { url: String(url) }),
      openPath: (path) => invoke("opener.open_path", { path: String(path) }),
      revealItem: (path) => invoke("opener.reveal_item", { path: String(path) }),
    }),
    enumerable: true,
  });
})();
