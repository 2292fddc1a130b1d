// Replaces the page's alert and confirm with native message boxes. alert returns at once;
// confirm returns a promise of the answer.
(function () {
  "use strict";
  const shell = window.__SHELL__;
  if (!shell || !shell.dialog) return;
  const text = (args) => (args.length === 0 ? "" : String(args[0]));
  window.alert = function () {
    shell.dialog.message(text(arguments)).catch(function () {});
  };
  window.confirm = function () {
    return shell.dialog.confirm(text(arguments));
  };
})();
