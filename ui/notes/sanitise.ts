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

// Markup that replaces the body wherever it comes (a frame set after nothing but empty elements);
// and markup after which a stretch parsed alone could come out otherwise: an open form makes the
// parser drop the forms that follow it, and a document type ends quirks mode.
const replacing = /<frameset/i;
const farReaching = /<(?:form|!doctype)/i;
// A paragraph or a division: wherever the parse stands outside every element but a paragraph,
// such a start tag closes that paragraph and goes into the body, as at the start of a body of its
// own; it also ends any foreign (SVG or MathML) element it comes in.
const stretchStart = /<(?:p|div)[\t\n\f\r />]/gi;
// Put after a stretch: it comes out as a last paragraph holding this text alone only where the
// parse stood outside every element but a paragraph, with no formatting element to carry on.
const probe = "<p>x";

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

// A stretch's end is looked for at this many paragraphs or divisions at most, each this many
// characters or more after the one before, before the rest is parsed as one stretch: each look
// parses the stretch again.
const endsTried = 4;
const endsApart = 1 << 10;

/**
 * The nodes of `parsedBody(html)` a stretch at a time: each call parses the next stretch, of
 * `length` characters or more, and answers the element holding its nodes, in an inert document of
 * its own; null once all are parsed. A stretch ends just before a paragraph or division that its
 * parse shows the parser meets outside every element, so the nodes come out as in the whole
 * parse. Where no such end is found soon (or the markup above comes), the rest is one stretch.
 */
export function bodyStretches(html: string): (length: number) => HTMLElement | null {
  let from: number | null = 0;
  const cuttable = !replacing.test(html);
  return (length) => {
    if (from === null) return null;
    const start = from;
    let after = start + Math.max(length, 1);
    for (let tried = 0; cuttable && tried < endsTried; tried += 1) {
      stretchStart.lastIndex = after;
      const end = stretchStart.exec(html)?.index;
      if (end === undefined) break;
      const stretch = html.slice(start, end);
      if (farReaching.test(stretch)) break;
      const parsed = parsedBody(stretch + probe);
      if (endsOutsideEveryElement(parsed)) {
        parsed.lastChild!.remove();
        from = end;
        return parsed;
      }
      after = end + endsApart;
    }
    from = null;
    return parsedBody(html.slice(start));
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
