// Every note body passes through here before it enters the live editor: a body from a copied
// workspace file or edited by hand could otherwise run script with the page's shell access.
// A body is parsed whole, as the sanitiser parses it (its opening may be parsed first, alone), and
// its nodes are sanitised a stretch at a time, so that a large body enters the editor in pieces;
// the pieces come out as the whole would.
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
export function parsedOpening(html: string, length: number): HTMLElement | null {
  if (html.length <= length) return null;
  const opening = html.slice(0, length);
  if (reordering.test(opening) || replacing.test(html)) return null;
  const parsed = parsedBody(opening);
  parsed.lastChild?.remove();
  return parsed;
}

/** Sanitised copies of consecutive nodes of a `parsedBody`, in order; they leave it. */
export function sanitisedNodes(nodes: readonly Node[]): Node[] {
  if (nodes.length === 0) return [];
  const holder = nodes[0].ownerDocument!.createElement("div");
  for (const node of nodes) holder.append(node);
  const sanitised = purifier.sanitize(holder, config)?.firstChild;
  return sanitised ? Array.from(sanitised.childNodes) : [];
}
