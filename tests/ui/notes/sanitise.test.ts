import { expect, test } from "vitest";
import { bodyStretches, parsedBody, sanitisedNodes } from "../../../ui/notes/sanitise";

// The body sanitised in pieces of `size` nodes, as markup.
const cleaned = (html: string, size = Infinity) => {
  const nodes = Array.from(parsedBody(html).childNodes);
  const holder = document.createElement("div");
  for (let at = 0; at < nodes.length; at += size) {
    holder.append(...sanitisedNodes(nodes.slice(at, at + size)));
  }
  return holder.innerHTML;
};

test("scripts, event handlers and script addresses are removed, the text kept", () => {
  expect(
    cleaned(
      '<p onclick="x()">One<script>bad()</script> <img src="x" onerror="bad()">' +
        '<a class="inline-link" href="javascript:bad()">two</a>' +
        '<a class="inline-link" href="data:text/html,bad">three</a></p>',
    ),
  ).toBe('<p>One <img src="x"><a class="inline-link">two</a><a class="inline-link">three</a></p>');
});

test("the markup the application writes passes unchanged", () => {
  const body =
    "<p>Text<br>\u200bnext <b>bold</b> <i>it</i> <u>u</u></p>" +
    '<p><span class="inline-tag-custom" contenteditable="false" data-label-type="builtin" ' +
    'data-builtin-label="rule" data-label-name="Rule" title="Label: Rule" ' +
    'style="background:rgba(30, 107, 30, 0.18);color:#111;">held</span>&nbsp;</p>' +
    '<a href="https://example.org" target="_blank" rel="noreferrer" class="inline-link" ' +
    'contenteditable="false" title="Link: https://example.org">site <span class="inline-link-icon">\u2197</span></a>' +
    '<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="img-1" ' +
    'data-selected="1" style="width: 420px; height: 240px;"><img src="data:image/png;base64,iVBORw0KGgo=" alt="Pasted image"></div>' +
    '<p><span class="case-chip" data-ref="62019CJ0001">C-1/19</span></p>';
  expect(cleaned(body)).toBe(body);
});

// Each result is what sanitising the whole markup at once gave.
test.each([
  ["  \n <p>lead</p>", "  \n <p>lead</p>"],
  ["text<p>a</p>tail", "text<p>a</p>tail"],
  ["<tr><td>x</td></tr><p>y</p>", "x<p>y</p>"],
  ["<html><body onload=x()><p>in</p></body></html>", "<p>in</p>"],
  ["<head><title>t</title></head><p>x</p>", "<p>x</p>"],
  ["<p>a</p></p><p>b", "<p>a</p><p></p><p>b</p>"],
  ["<script>x()</script><style>p{}</style><p>after</p>", "<p>after</p>"],
  [
    "<svg><circle r=1 onload=x()></circle><foreignObject><p>f</p></foreignObject></svg><p>z</p>",
    '<svg><circle r="1"></circle></svg><p>z</p>',
  ],
  ["<!-- c --><p>comment</p><!--<img src=x>-->", "<p>comment</p>"],
  [
    "<form id=f><input name=attributes></form><p id=cookie>c</p><img name=body>",
    '<form id="f"><input></form><p>c</p><img>',
  ],
  ["<template><p>t</p></template><iframe src=x></iframe><p>u</p>", "<p>u</p>"],
  [
    "<a href='javascript:1'>j</a><a href='https://a'>h</a><a>none</a>",
    '<a>j</a><a href="https://a">h</a><a>none</a>',
  ],
  [
    "<table><tr><td>a</td></tr></table><caption>c</caption>",
    "<table><tbody><tr><td>a</td></tr></tbody></table>c",
  ],
  ["<p>x</p>\n\n<p>y</p>\n", "<p>x</p>\n\n<p>y</p>\n"],
  ["<frameset><frame src=x></frameset>", ""],
  ["", ""],
])("%j sanitised in pieces is %j, as when whole", (html, expected) => {
  for (const size of [1, 2, Infinity]) expect(cleaned(html, size)).toBe(expected);
});

// Each node as markup, a text or comment by its kind and data.
const nodesAsText = (nodes: Iterable<Node>) =>
  Array.from(nodes, (node) =>
    node instanceof Element ? node.outerHTML : `${node.nodeType}:${node.textContent}`,
  );

// Every stretch's nodes, in order.
const stretchedNodes = (html: string, length: number) => {
  const next = bodyStretches(html);
  const nodes: string[] = [];
  for (let stretch = next(length); stretch; stretch = next(length)) {
    nodes.push(...nodesAsText(stretch.childNodes));
  }
  return nodes;
};

test.each([
  "  \n <p>lead</p><p>next</p>",
  "text<p>a</p>tail<p>b</p>",
  "<p>a<div>b</div>c</p><p>d</p>",
  "<b>1<p>2</b>3</p><p>4</p><i>5<div>6</i>7</div><p>8</p>",
  "<p>a<b>b</p><p>c</p><div>d</div><p>e</b></p><p>f</p>",
  "<p>a<span>b<p>c</p><div>d<p>e</p></div><p>f</p>",
  "<a href='https://a'>1<a>2</a>3</a><p>x</p>",
  "<b>open<p>one</p><p>two</p><p>three</p>",
  "<div><p>a</p><p>b</p></div><p>c</p>",
  "<ul><li>a<li>b</ul><dl><dt>t<dd>d</dl><p>c</p>",
  "<ul><li><p>a</p><li><p>b</p></ul><p>c</p>",
  "<head><title>t</title></head><p>x</p><p>y</p>",
  "<p>x</p></body><p>after</p></html><!--c--><p>z</p>",
  "<svg><circle r=1></circle><p>out</p></svg><p>y</p>",
  "<svg><desc><p>in</p></desc><p>out</p></svg><p>y</p>",
  "<math><mi><p>a</p></mi></math><p>b</p>",
  "<select><option>a<p>in</p><option>b</select><p>s</p>",
  "<script>a()</script><textarea><p>t</textarea><style>p{}</style><p>u</p>",
  "<p title='<p>x'>a</p><!-- <p>c --><p>d</p><<p>e</p>",
  "<p>&amp;&lt;&#x1D504;x</p>\r\n<p>crlf</p><!-- c --><p>w</p><p>&amp<p>v</p>",
  "<p>a</p><plaintext><p>b</p>",
  "<p></p><div></div><frameset><frame></frameset><p>f</p>",
  "<title>t</title><p> </p><p></p><div></div><frameset><frame></frameset><p>f</p>",
  "<p>a</p><p></p><div></div><frameset><frame></frameset><p>f</p>",
  "<p>a</p><div><form><p>b</p></div><p>m</p><form><p>c</p></form><p>d</p>",
  "<!doctype html><p>a<table><tr><td>b</td></tr></table><p>c</p>",
  "<p>a</p><table><tr><td>b<p>c</p></td></tr>c<p>d</p></table><p>e</p>",
  "<p>a</p><template><p>t</p></template><p>b</p>",
  "<P>A<DIV>B</DIV><p\n>C</p><p/>D<p>x<p>x",
  "",
])("%j parsed in stretches of any length: the nodes are the whole body's", (html) => {
  const whole = nodesAsText(parsedBody(html).childNodes);
  for (let length = 1; length <= html.length + 1; length += 1) {
    expect(stretchedNodes(html, length), `${length}`).toEqual(whole);
  }
});

test("a body whose bold runs on unclosed gives its opening's nodes first, then the rest", () => {
  const html =
    "<p><b>bold</p>" + Array.from({ length: 400 }, (_, at) => `<p>Paragraph ${at}</p>`).join("");
  const next = bodyStretches(html);
  const opening = next(1000)!;
  expect(opening.childNodes.length).toBeGreaterThan(10);
  expect(opening.childNodes.length).toBeLessThan(100);
  const rest = next(1000)!;
  expect(opening.childNodes.length + rest.childNodes.length).toBe(401);
  expect(next(1000)).toBeNull();
});

test("a body of paragraphs is parsed in stretches of about the length asked for", () => {
  const html = Array.from({ length: 400 }, (_, at) => `<p>Paragraph ${at}</p>`).join("");
  const next = bodyStretches(html);
  const sizes: number[] = [];
  for (let stretch = next(1000); stretch; stretch = next(1000)) {
    sizes.push(stretch.childNodes.length);
  }
  expect(sizes.length).toBeGreaterThan(5);
  expect(Math.max(...sizes.slice(0, -1))).toBeLessThan(70);
});
