// Every note body passes through here before it enters the live editor: a body from a copied
// workspace file or edited by hand could otherwise run script with the page's shell access.
// A body is parsed whole, as the sanitiser parses it, and its nodes are sanitised a stretch at a
// time, so that a large body enters the editor in pieces; the pieces come out as the whole would.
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

/** Sanitised copies of consecutive nodes of a `parsedBody`, in order; they leave it. */
export function sanitisedNodes(nodes: readonly Node[]): Node[] {
  if (nodes.length === 0) return [];
  const holder = nodes[0].ownerDocument!.createElement("div");
  for (const node of nodes) holder.append(node);
  const sanitised = purifier.sanitize(holder, config)?.firstChild;
  return sanitised ? Array.from(sanitised.childNodes) : [];
}
