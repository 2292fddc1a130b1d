// The one stand-in for the shell's two page objects, used by the Vitest suite, the Chromium suite
// and the start-up benchmark. Neither function uses anything outside itself, so a page can run
// them from their source text (`fakeShellScript`).

/**
 * @typedef {{ name: string, args: unknown, options: { headers?: Record<string, string> } | undefined }} RecordedCall
 */

/**
 * Puts the shell's bridge (and, unless `withPublicObject` is false, its public object) on the
 * window. Each call is recorded in the returned list and answered with `answer(call)`; a throw
 * rejects the call with what was thrown.
 * @param {(call: RecordedCall) => unknown} answer
 * @param {{ withPublicObject?: boolean, onCloseRequested?: (hook: () => unknown) => void }} [options]
 * @returns {RecordedCall[]}
 */
export function installFakeShell(
  answer,
  { withPublicObject = true, onCloseRequested = () => undefined } = {},
) {
  const calls = [];
  if (withPublicObject) window.__SHELL__ = {};
  const invoke = (name, args, options) => {
    const call = { name, args, options };
    calls.push(call);
    try {
      return Promise.resolve(answer(call));
    } catch (error) {
      return Promise.reject(error);
    }
  };
  window.__SHELL_BRIDGE__ = {
    invoke,
    // Bytes answered as a Blob or text reach the page as a stream of them.
    invokeStream: (name, args, options) =>
      invoke(name, args, options).then((bytes) => {
        const blob = new Blob([bytes]);
        return { length: blob.size, body: blob.stream() };
      }),
    // Arguments the page encoded itself, in UTF-8 parts: recorded as the JSON value they make.
    async invokeEncoded(name, parts, options) {
      const chunks = [];
      for await (const part of parts) chunks.push(part);
      const whole = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
      chunks.reduce((at, chunk) => (whole.set(chunk, at), at + chunk.length), 0);
      return invoke(name, JSON.parse(new TextDecoder().decode(whole)), options);
    },
    onCloseRequested,
  };
  return calls;
}

export function removeFakeShell() {
  delete window.__SHELL__;
  delete window.__SHELL_BRIDGE__;
}

/**
 * The shell of a stored workspace, run in a page: the load gets a copy of `stored` (with
 * `holdLoad`, only once `window.__fakeShell.releaseLoad()` is called), a save succeeds, any other
 * command fails. The calls are at `window.__fakeShell.calls`.
 */
function storedWorkspaceShell({ stored, withPublicObject, holdLoad }) {
  let releaseLoad = () => {};
  const loadAnswered = holdLoad
    ? new Promise((resolve) => (releaseLoad = resolve))
    : Promise.resolve();
  const calls = installFakeShell(
    ({ name }) => {
      if (name === "get_tessivar_state") return loadAnswered.then(() => structuredClone(stored));
      if (name === "save_tessivar_state") return null;
      if (name === "save_tessivar_state_changes") return calls.length;
      throw `unknown command ${name}`;
    },
    { withPublicObject },
  );
  window.__fakeShell = { calls, releaseLoad: () => releaseLoad() };
}

/** The text of a script that installs `storedWorkspaceShell` in a page before its own scripts. */
export function fakeShellScript({ stored = {}, withPublicObject = true, holdLoad = false } = {}) {
  const options = JSON.stringify({ stored, withPublicObject, holdLoad });
  return `(() => {\n${installFakeShell}\n(${storedWorkspaceShell})(${options});\n})();`;
}
