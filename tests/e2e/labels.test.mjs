import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { openApp, temporaryHome, waitForStored } from "./webdriver.mjs";

const button = (text) => `//button[normalize-space()='${text}']`;
const popoverBox = ".z-\\\\[120\\\\]";
const escapeKey = "\uE00C";

const editorHtml = (app) => app.run("return document.querySelector('.editor-area').innerHTML");
/** The toolbar's label buttons as shown: name, tint, text colour and whether the tick shows. */
const toolbarLabels = (app) =>
  app.run(`const plus = [...document.querySelectorAll('button')].find((b) => b.textContent === 'Label');
    const buttons = [];
    for (let b = plus.previousElementSibling; b && b.tagName === 'BUTTON'; b = b.previousElementSibling)
      buttons.unshift(b);
    return buttons.map((b) => [b.textContent, b.style.background, b.style.color, b.className.includes('ring-1')]);`);

/** Selects from the start of `from` to the end of `to` (each the first text containing it). */
const selectAcross = (app, from, to = from) =>
  app.run(
    `const [from, to] = arguments;
     const editor = document.querySelector('.editor-area');
     editor.focus();
     const find = (text) => {
       const walker = document.createTreeWalker(editor, NodeFilter.SHOW_TEXT);
       for (let node; (node = walker.nextNode()); ) {
         const at = node.data.indexOf(text);
         if (at >= 0) return [node, at];
       }
       throw new Error('no text ' + text);
     };
     const [startNode, start] = find(from);
     const [endNode, end] = find(to);
     const range = document.createRange();
     range.setStart(startNode, start);
     range.setEnd(endNode, end + to.length);
     getSelection().removeAllRanges();
     getSelection().addRange(range);
     return getSelection().toString();`,
    from,
    to,
  );

const caretInEditor = (app) =>
  app.run(`const editor = document.querySelector('.editor-area');
    editor.focus();
    getSelection().collapse(editor.querySelector('p') ?? editor, 0);
    return getSelection().isCollapsed;`);

/** The span whose text is `text` (innermost first), described by its attributes and styles. */
const spanWithText = (app, text) =>
  app.run(
    `const span = [...document.querySelectorAll('.editor-area span')].reverse()
       .find((s) => s.textContent === arguments[0]);
     if (!span) return null;
     const attributes = Object.fromEntries([...span.attributes]
       .filter((a) => a.name !== 'style').map((a) => [a.name, a.value]));
     const style = Object.fromEntries(['background-color', 'color', 'font-weight', 'border-radius',
       'padding', '-webkit-box-decoration-break'].map((p) => [p, span.style.getPropertyValue(p)]));
     return { attributes, style, html: span.innerHTML };`,
    text,
  );

/** Clicks the span with the text at window coordinates, as the editor's click routing sees it. */
const clickSpanAt = (app, text, x, y) =>
  app.run(
    `const span = [...document.querySelectorAll('.editor-area span')].reverse()
       .find((s) => s.textContent === arguments[0]);
     span.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true,
       clientX: arguments[1], clientY: arguments[2] }));
     return [innerWidth, innerHeight];`,
    text,
    x,
    y,
  );

const popoverPlace = (app) =>
  app.run(`const box = document.querySelector('${popoverBox}');
    return box && [parseFloat(box.style.left), parseFloat(box.style.top)];`);

const spanXPath = (text) =>
  `//div[contains(@class,'editor-area')]//span[normalize-space()='${text}']`;

async function saveDialog(app, name, color) {
  await app.run(
    `document.querySelector('input[placeholder="e.g. Hypothesis"]').select(); return null;`,
  );
  await app.type("input[placeholder='e.g. Hypothesis']", name);
  if (color !== undefined) {
    await app.run(`document.querySelector('input[placeholder="#4a7af5"]').select(); return null;`);
    await app.type("input[placeholder='#4a7af5']", color);
  }
}

describe("labels in the real window", () => {
  const home = temporaryHome();
  let app;
  before(async () => {
    app = await openApp(home.home);
    await app.click(button("Create a note"));
    await app.waitFor("return document.querySelector('.editor-area') !== null");
    await app.type(".editor-area", "alpha beta gamma delta epsilon");
    await selectAcross(app, "beta");
    await app.click(button("B"));
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("a built-in label wraps a selection spanning bold text", async () => {
    assert.equal(await selectAcross(app, "alpha", "beta"), "alpha beta");
    await app.click(button("Rule"));
    const span = await spanWithText(app, "alpha beta");
    assert.deepEqual(span, {
      attributes: {
        class: "inline-tag-custom",
        contenteditable: "false",
        "data-label-type": "builtin",
        "data-builtin-label": "rule",
        "data-label-name": "Rule",
        title: "Label: Rule",
      },
      style: {
        "background-color": "rgba(30, 107, 30, 0.18)",
        color: "rgb(17, 17, 17)",
        "font-weight": "500",
        "border-radius": "4px",
        padding: "0px 4px",
        "-webkit-box-decoration-break": "clone",
      },
      html: "alpha <b>beta</b>",
    });
    const caret = await app.run(`const s = getSelection(); const r = s.getRangeAt(0);
      return [s.isCollapsed, r.startContainer.childNodes[r.startOffset - 1]?.textContent];`);
    assert.deepEqual(caret, [true, "alpha beta"]);
    await waitForStored(home.home, (state) =>
      state.notes[0].bodyHtml.includes('data-builtin-label="rule"'),
    );
  });

  test("a new custom label from the dialog applies in the toolbar's form", async () => {
    await app.click(button("Label"));
    assert.equal(await app.run("return document.activeElement.placeholder"), "e.g. Hypothesis");
    await saveDialog(app, "  Ratio <i>  ", "#123456");
    await app.click(button("Add label"));
    assert.deepEqual((await toolbarLabels(app)).at(-1), [
      "Ratio <i>",
      "rgba(18, 52, 86, 0.14)",
      "rgb(18, 52, 86)",
      false,
    ]);
    await selectAcross(app, "gamma");
    await app.click(button("Ratio <i>"));
    const span = await spanWithText(app, "gamma");
    assert.equal(span.attributes["data-label-type"], undefined);
    assert.equal(span.attributes["data-custom-label-name"], "Ratio <i>");
    assert.equal(span.attributes.title, "Label: Ratio <i>");
    assert.match(span.attributes["data-custom-label"], /^lbl-[0-9a-f-]{36}$/);
    assert.equal(span.style.color, "rgb(18, 52, 86)");
    assert.equal(span.style["font-weight"], "600");
    assert.equal(span.style["background-color"], "rgba(18, 52, 86, 0.14)");
    assert.equal(await app.run("return document.querySelector('.editor-area i')"), null);
  });

  test("the popover relabels built-in to custom and back, ticking the current label", async () => {
    await app.click(spanXPath("alpha beta"));
    await app.waitFor(`return document.querySelector('${popoverBox}') !== null`);
    const ticks = await app.run(`return [...document.querySelectorAll('button')]
      .filter((b) => b.textContent.startsWith('✓')).map((b) => b.textContent)`);
    assert.deepEqual(ticks, ["✓Rule", "✓Rule"]);
    assert.equal((await toolbarLabels(app))[0][3], true);

    await app.click(`//div[contains(@class,'z-[120]')]//button[normalize-space()='Ratio <i>']`);
    assert.equal(await popoverPlace(app), null);
    const custom = await spanWithText(app, "alpha beta");
    assert.equal(custom.attributes["data-label-type"], "custom");
    assert.equal(custom.attributes["data-builtin-label"], undefined);
    assert.equal(custom.attributes["data-label-name"], undefined);
    assert.equal(custom.style["font-weight"], "500");
    assert.equal(custom.style.color, "rgb(17, 17, 17)");
    assert.equal(custom.html, "alpha <b>beta</b>");

    await app.click(spanXPath("alpha beta"));
    await app.click(`//div[contains(@class,'z-[120]')]//button[normalize-space()='Fact']`);
    const builtin = await spanWithText(app, "alpha beta");
    assert.equal(builtin.attributes["data-builtin-label"], "fact");
    assert.equal(builtin.attributes["data-custom-label"], undefined);
    assert.equal(builtin.style["background-color"], "rgba(26, 80, 152, 0.18)");
  });

  test("the popover keeps inside the window and closes on Escape and on a resize", async () => {
    const [width, height] = await clickSpanAt(app, "gamma", 100, 100);
    assert.deepEqual(await popoverPlace(app), [106, 106]);
    await clickSpanAt(app, "gamma", width - 10, height - 100);
    assert.deepEqual(await popoverPlace(app), [width - 288, height - 100 - 386]);
    await app.type(".editor-area", escapeKey);
    assert.equal(await popoverPlace(app), null);
    assert.equal((await spanWithText(app, "gamma")).attributes.title, "Label: Ratio <i>");

    await clickSpanAt(app, "gamma", 50, 50);
    assert.notEqual(await popoverPlace(app), null);
    await app.run("window.dispatchEvent(new Event('resize')); return null;");
    await app.waitFor(`return document.querySelector('${popoverBox}') === null`);
  });

  test("removing a label keeps its text without the inner markup", async () => {
    await app.click(spanXPath("alpha beta"));
    await app.click(button("Delete label (keep text)"));
    assert.equal(await spanWithText(app, "alpha beta"), null);
    // the extraction that made the span left the emptied bold element behind
    assert.match(await editorHtml(app), /alpha beta(<b><\/b>)? <span[^>]*>gamma<\/span>/);
  });

  test("a press without a selection opens the label for editing; Escape leaves the dialog", async () => {
    await caretInEditor(app);
    await app.click(button("Fact"));
    assert.equal(
      await app.run("return document.getElementById('tv-new-label-title').textContent"),
      "Edit label",
    );
    assert.equal(
      await app.run(`return document.querySelector('input[placeholder="e.g. Hypothesis"]').value`),
      "Fact",
    );
    assert.equal(
      await app.run(`return document.querySelectorAll('.editor-area .inline-tag-custom').length`),
      1,
    );
    await app.type("input[placeholder='e.g. Hypothesis']", escapeKey);
    assert.equal(
      await app.run("return document.getElementById('tv-new-label-title').textContent"),
      "Edit label",
    );
    await app.click(button("Cancel"));
    assert.equal(await app.run("return document.getElementById('tv-new-label-title')"), null);
  });

  test("renaming Rule changes the toolbar; the span keeps its name until the next hover", async () => {
    await selectAcross(app, "delta");
    await app.click(button("Rule"));
    await caretInEditor(app);
    await app.click(button("Rule"));
    await saveDialog(app, "Principle");
    await app.click(button("Save label"));
    assert.equal((await toolbarLabels(app))[0][0], "Principle");
    const span = await spanWithText(app, "delta");
    assert.equal(span.attributes["data-label-name"], "Rule");
    assert.equal(span.attributes.title, "Label: Rule");
    await app.hover(spanXPath("delta"));
    assert.equal((await spanWithText(app, "delta")).attributes.title, "Label: Principle");
  });

  test("deleting the three built-in labels brings them back with their default colours", async () => {
    for (const name of ["Principle", "Fact", "Hypothesis"]) {
      await caretInEditor(app);
      await app.click(button(name));
      await app.click(button("Delete label"));
    }
    assert.deepEqual((await toolbarLabels(app)).slice(0, 3), [
      ["Rule", "rgba(30, 107, 30, 0.14)", "rgb(30, 107, 30)", false],
      ["Fact", "rgba(26, 80, 152, 0.14)", "rgb(26, 80, 152)", false],
      ["Hypothesis", "rgba(180, 83, 9, 0.14)", "rgb(180, 83, 9)", false],
    ]);
    await waitForStored(home.home, (state) => state.builtinLabels.length === 0);
  });

  test("labels nest, and a click reaches the innermost span", async () => {
    await app.run(`const editor = document.querySelector('.editor-area');
      editor.focus();
      const gamma = [...editor.querySelectorAll('span')].find((s) => s.textContent === 'gamma');
      const range = document.createRange();
      range.setStartBefore(gamma);
      range.setEndAfter(gamma.nextElementSibling);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      return null;`);
    await app.click(button("Hypothesis"));
    const outer = await spanWithText(app, "gamma delta");
    assert.equal(outer.attributes["data-builtin-label"], "hypothesis");
    assert.match(outer.html, /^<span [^>]*>gamma<\/span> <span [^>]*>delta<\/span>$/);
    await app.click(spanXPath("gamma"));
    const ticked = await app.run(`return [...document.querySelectorAll('${popoverBox} button')]
      .filter((b) => b.textContent.startsWith('✓')).map((b) => b.textContent)`);
    assert.deepEqual(ticked, ["✓Ratio <i>"]);
    await app.type(".editor-area", escapeKey);
  });

  test("a selection that cannot be moved gets the label as escaped markup", async () => {
    await app.run(`const extract = Range.prototype.extractContents;
      Range.prototype.extractContents = function () {
        Range.prototype.extractContents = extract;
        throw new DOMException("refused", "HierarchyRequestError");
      };
      return null;`);
    await selectAcross(app, "epsilon");
    await app.click(button("Ratio <i>"));
    const span = await spanWithText(app, "epsilon");
    assert.equal(span.attributes["data-label-type"], "custom");
    assert.equal(span.attributes["data-custom-label-name"], "Ratio <i>");
    // the engine's insertion drops contenteditable and the styles it counts as redundant
    assert.equal(span.style["background-color"], "rgba(18, 52, 86, 0.14)");
    // the space after it may come wrapped in a span of the styles the engine carries over
    assert.equal(
      await app.run(`return [...document.querySelectorAll('.editor-area span')]
        .find((s) => s.textContent === 'epsilon').nextSibling.textContent`),
      "\u00a0",
    );
    assert.equal(await app.run("return document.querySelector('.editor-area i')"), null);
  });

  test("after a restart the labels and the spans are as they were left", async () => {
    await caretInEditor(app);
    await app.click(button("Rule"));
    await saveDialog(app, "Rule again", "#00ff00");
    await app.click(button("Save label"));
    await waitForStored(home.home, (state) => state.builtinLabels[0]?.name === "Rule again");
    const before = { labels: await toolbarLabels(app), html: await editorHtml(app) };
    await app.close();
    app = await openApp(home.home);
    await app.waitFor("return document.querySelector('.editor-area .inline-tag-custom') !== null");
    assert.deepEqual(await toolbarLabels(app), before.labels);
    assert.equal(await editorHtml(app), before.html);
  });
});
