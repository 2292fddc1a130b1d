// Sends clicks on external links (target "_blank", or Control/Shift held) to the system's
// default handler.
(function () {
  "use strict";
  const schemes = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const path = typeof event.composedPath === "function" ? event.composedPath() : [];
    const anchor = path.find((node) => node && node.tagName === "A");
    if (!anchor || !anchor.href) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch (error) {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    const shell = window.__SHELL__;
    if (!shell || !shell.opener) return;
    event.preventDefault();
    shell.opener.openUrl(url.href).catch(function () {});
  });
})();
