// Page interface of the HTTP client plugin.
(function () {
  "use strict";
  const shell = window.__SHELL__;
  if (!shell || shell.http) return;
  const invoke = shell.core.invoke;
  Object.defineProperty(shell, "http", {
    value: Object.freeze({
      fetch: (request) => invoke("http.fetch", request),
      send: (rid) => invoke("http.fetch_send", { rid }),
      readBody: (rid) => shell.core.invokeBytes("http.fetch_read_body", { rid }),
      cancel: (rid) => invoke("http.fetch_cancel", { rid }),
      cancelBody: (rid) => invoke("http.fetch_cancel_body", { rid }),
    }),
    enumerable: true,
  });
})();
