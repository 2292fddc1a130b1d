// Every note body passes through here before it enters the live editor: a body from a copied
// workspace file or edited by hand could otherwise run script with the page's shell access.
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

/** The body's nodes without scripts, event handlers and script addresses, ready to insert. */
export function sanitisedBody(html: string): DocumentFragment {
  return purifier.sanitize(html, config) ?? document.createDocumentFragment();
}
