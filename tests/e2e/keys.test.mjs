import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { startOnStartPage } from "./webdriver.mjs";

const windowId = () =>
  execFileSync("xdotool", ["search", "--sync", "--name", "^TessiVar Orvel$"])
    .toString()
    .trim()
    .split("\n")[0];

// Real key presses through the X server, as a user's keyboard gives them.
const press = (...keys) => execFileSync("xdotool", ["key", "--clearmodifiers", ...keys]);
const type = (text) => execFileSync("xdotool", ["type", "--delay", "20", text]);

describe("keys in the real window go to the page before the menu shortcuts", () => {
  let app;
  before(async () => {
    app = await startOnStartPage();
    await app.run(`
      document.body.replaceChildren();
      const editor = document.createElement("div");
      editor.id = "editor";
      editor.contentEditable = "true";
      editor.style.cssText = "position:fixed;inset:40px;font-size:20px";
      document.body.append(editor);
      window.keysSeen = [];
      window.pasted = [];
      addEventListener("keydown", (e) => e.ctrlKey && keysSeen.push("ctrl+" + e.key.toLowerCase()));
      editor.addEventListener("paste", (e) => pasted.push(e.clipboardData.getData("text/plain")));
      return null;`);
    const id = windowId();
    execFileSync("xdotool", ["windowfocus", "--sync", id]);
    execFileSync("xdotool", ["mousemove", "--window", id, "300", "300", "click", "1"]);
    await app.waitFor("return document.activeElement?.id === 'editor'");
  });
  after(() => app.close());

  const text = () => app.run("return document.getElementById('editor').textContent");

  test("Ctrl+Z reaches the page and, left to the menu, undoes the typing", async () => {
    type("brief");
    await app.waitFor("return document.getElementById('editor').textContent === 'brief'");
    press("ctrl+z");
    await app.waitFor("return keysSeen.includes('ctrl+z')");
    await app.waitFor("return document.getElementById('editor').textContent !== 'brief'");
    assert.notEqual(await text(), "brief");
  });

  test("Ctrl+C and Ctrl+V reach the page's paste handler with the copied text", async () => {
    await app.run(`
      const editor = document.getElementById("editor");
      editor.textContent = "Rule 62019CJ0311";
      getSelection().selectAllChildren(editor);
      return null;`);
    press("ctrl+c");
    await app.waitFor("return keysSeen.includes('ctrl+c')");
    await app.run("getSelection().collapseToEnd(); return null;");
    press("ctrl+v");
    await app.waitFor("return pasted.length === 1");
    assert.deepEqual(await app.run("return pasted"), ["Rule 62019CJ0311"]);
    assert.ok((await app.run("return keysSeen")).includes("ctrl+v"));
  });

  test("a key the page takes never acts through the menu", async () => {
    await app.run(`
      const editor = document.getElementById("editor");
      editor.textContent = "kept as it is";
      getSelection().collapse(editor.firstChild, 4);
      window.takeSelectAll = (e) => e.ctrlKey && e.key === "a" && e.preventDefault();
      addEventListener("keydown", takeSelectAll);
      return null;`);
    press("ctrl+a");
    await app.waitFor("return keysSeen.includes('ctrl+a')");
    // The page answers a key at once; a menu action would follow within the same turn.
    press("ctrl+b");
    await app.waitFor("return keysSeen.includes('ctrl+b')");
    assert.equal(await app.run("return getSelection().isCollapsed"), true);
    await app.run("removeEventListener('keydown', takeSelectAll); return null;");
  });
});
