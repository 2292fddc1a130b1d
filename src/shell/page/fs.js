// Page interface of the file-system plugin.
(function () {
  "use strict";
  const shell = window.__SHELL__;
  if (!shell || shell.fs) return;
  const invoke = shell.core.invoke;
  const call = (operation) => (path, options) =>
    invoke("fs." + operation, { ...options, path: String(path) });
  Object.defineProperty(shell, "fs", {
    value: Object.freeze({
      writeFile: (path, bytes) =>
        invoke("fs.write_file", bytes, { headers: { path: encodeURIComponent(String(path)) } }),
      readFile: (path, options) =>
        shell.core.invokeBytes("fs.read_file", { ...options, path: String(path) }),
      readTextFile: call("read_text_file"),
      readDir: call("read_dir"),
      exists: call("exists"),
      mkdir: call("mkdir"),
      stat: call("stat"),
      lstat: call("lstat"),
      remove: call("remove"),
    }),
    enumerable: true,
  });
})();
