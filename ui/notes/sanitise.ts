// Every note body passes through here before it enters the live editor: a body from a copied
// workspace file or edited by hand could otherwise run script with the page's shell access.
// A body is parsed as the sanitiser parses it whole, a stretch at a time, and its nodes are
// sanitised a batch at a time, so that a large body enters the editor in pieces; the pieces come
// out as the whole would.
import createDOMPurify from "dompurify";

const purifier = createDOMPurify(window);

// The sanitiser's own address rule already drops script addresses; links keep web addresses only.
const webAddress = /^https?:/i;

purifier.addHook("afterSanitizeAttributes", (node) => {
  if (node.nodeName === "A" && !webAddress.test(node.getAttribute("href") ?? "https:")) {
    node.removeAttribute("href");
  }
});

const config = {
  ADD_ATTR: ["target", "rel", "contenteditable", "draggable"],
  RETURN_DOM_FRAGMENT: true as const,
};

/**
 * The element holding the body's nodes, parsed in an inert document where nothing loads or runs,
 * as the sanitiser parses a body: leading white space is kept. None of them is sanitised yet.
 */
export function parsedBody(html: string): HTMLElement {
  const parsed = new DOMParser().parseFromString(html, "text/html");
  const leading = /^[\r\n\t ]+/.exec(html);
  if (leading) parsed.body.prepend(parsed.createTextNode(leading[0]));
  return parsed.body;
}

// Markup from which on the parser may put a node before one it has ended (a table's foster
// parenting) or hold nodes apart (a template); and markup that replaces the body wherever it comes
// (a frame set after nothing but empty elements).
const reordering = /<(table|template)/i;
const replacing = /<frameset/i;

/**
 * The first nodes of `parsedBody(html)`, parsed from its first `length` characters alone: every
 * node of that parse but the last, which may be cut short. The parser only ever appends after the
 * nodes it has ended, except for the markup above; null where that comes, or when the body is no
 * longer than the opening.
 */
function parsedOpening(html: string, length: number): HTMLElement | null {
  if (html.length <= length) return null;
  const opening = html.slice(0, length);
  if (reordering.test(opening) || replacing.test(html)) return null;
  const parsed = parsedBody(opening);
  parsed.lastChild?.remove();
  return parsed;
}

// Markup after which a stretch parsed alone could come out otherwise: an open form makes the
// parser drop the forms that follow it, and a document type ends quirks mode.
const farReaching = /<(?:form|!doctype)/i;
// A paragraph or a division: wherever the parse stands outside every element but a paragraph,
// such a start tag closes that paragraph and goes into the body, as at the start of a body of its
// own; it also ends any foreign (SVG or MathML) element it comes in.
const stretchStart = /<(?:p|div)[\t\n\f\r />]/gi;
// Put after a stretch: it comes out as a last paragraph holding this text alone only where the
// parse stood outside every element but a paragraph, with no formatting element to carry on.
const probe = "<p>x";
// Put before each stretch after the first, and taken out again: it leaves the parse where the
// stretch before left it, in the body outside every element, where a frame set is ignored once
// any text has come.
const lead = "<p>x</p>";
// Elements whose text leaves a later frame set in force: they are read as in the head.
const headText = new Set(["TITLE", "STYLE", "SCRIPT", "NOFRAMES", "NOEMBED"]);
const parserText = /[^\t\n\f\r ]/;

function endsOutsideEveryElement(body: HTMLElement): boolean {
  const last = body.lastChild;
  return (
    last instanceof HTMLParagraphElement &&
    last.attributes.length === 0 &&
    last.childNodes.length === 1 &&
    last.firstChild instanceof Text &&
    last.firstChild.data === "x"
  );
}

// Whether the body holds text that makes the parser ignore a frame set coming after it.
function endsFrameSets(body: HTMLElement): boolean {
  const walker = body.ownerDocument.createTreeWalker(body, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text; text = walker.nextNode()) {
    if (parserText.test(text.nodeValue ?? "") && !headText.has(text.parentNode!.nodeName))
      return true;
  }
  return false;
}

// A stretch's end is looked for at this many paragraphs or divisions at most, each this many
// characters or more after the one before, before the rest is parsed as one stretch: each look
// parses the stretch again.
const endsTried = 4;
const endsApart = 1 << 10;

// The nodes of a stretch from `start`, parsed as the whole body's parse meets them.
function parsedStretch(html: string, start: number, end: number, after = ""): HTMLElement {
  if (start === 0) return parsedBody(html.slice(0, end) + after);
  const parsed = parsedBody(lead + html.slice(start, end) + after);
  parsed.firstChild!.remove();
  return parsed;
}

/**
 * The nodes of `parsedBody(html)` a stretch at a time: each call parses the next stretch, of
 * `length` characters or more, and answers the element holding its nodes, in an inert document of
 * its own; null once all are parsed. A stretch ends just before a paragraph or division that its
 * parse shows the parser meets outside every element, so the nodes come out as in the whole
 * parse; the first ends only after text, so that a frame set later is ignored as in the whole
 * parse. Where no such end is found soon (or the markup above comes), the rest is one stretch;
 * for the first, the nodes of the body's opening parsed alone come first, where that holds some.
 */
export function bodyStretches(html: string): (length: number) => HTMLElement | null {
  let from: number | null = 0;
  // The nodes taken from the opening, which the whole body's parse then goes without.
  let openingNodes = 0;
  return (length) => {
    if (from === null) return null;
    if (openingNodes > 0) {
      from = null;
      const whole = parsedBody(html);
      for (let at = 0; at < openingNodes; at += 1) whole.firstChild?.remove();
      return whole;
    }
    const start = from;
    let after = start + Math.max(length, 1);
    for (let tried = 0; tried < endsTried; tried += 1) {
      stretchStart.lastIndex = after;
      const end = stretchStart.exec(html)?.index;
      if (end === undefined || farReaching.test(html.slice(start, end))) break;
      const parsed = parsedStretch(html, start, end, probe);
      if (endsOutsideEveryElement(parsed)) {
        parsed.lastChild!.remove();
        if (start === 0 && !endsFrameSets(parsed)) break;
        from = end;
        return parsed;
      }
      after = end + endsApart;
    }
    const opening = start === 0 ? parsedOpening(html, length) : null;
    if (opening?.hasChildNodes()) {
      openingNodes = opening.childNodes.length;
      return opening;
    }
    from = null;
    return parsedStretch(html, start, html.length);
  };
}

/** Sanitised copies of consecutive nodes of a `parsedBody`, in order; they leave it. */
export function sanitisedNodes(nodes: readonly Node[]): Node[] {
  if (nodes.length === 0) return [];
  const holder = nodes[0].ownerDocument!.createElement("div");
  for (const node of nodes) holder.append(node);
  const sanitised = purifier.sanitize(holder, config)?.firstChild;
  return sanitised ? Array.from(sanitised.childNodes) : [];
}
