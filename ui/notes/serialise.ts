// The editor's HTML exactly as the web view serialises it, without touching image sources on every
// save: the web view takes hundreds of milliseconds to read or serialise several megabytes of image
// data. Each image's markup is serialised once and kept until the image changes; the elements that
// hold images are written as their own start tag, their children and their end tag; everything
// else is serialised by the web view as usual.

const inert = document.implementation.createHTMLDocument("");
const scratch = inert.createElement("div");
const imageMarkup = new WeakMap<Element, string>();

function forgetChanged(records: MutationRecord[]): void {
  for (const change of records) {
    if (change.target instanceof Element) imageMarkup.delete(change.target);
  }
}

// Changes reach the callback once the current task ends; those made since reach takeRecords.
const changes = new MutationObserver(forgetChanged);
let watched: HTMLElement | null = null;

function forgetChangedImages(editor: HTMLElement): void {
  if (watched !== editor) {
    changes.disconnect();
    changes.observe(editor, { subtree: true, attributes: true });
    watched = editor;
  }
  forgetChanged(changes.takeRecords());
}

function markupOfImage(image: Element): string {
  let markup = imageMarkup.get(image);
  if (markup === undefined) {
    markup = image.outerHTML;
    imageMarkup.set(image, markup);
  }
  return markup;
}

function startTag(element: Element): string {
  const outer = (inert.importNode(element, false) as Element).outerHTML;
  return outer.slice(0, outer.length - `</${element.localName}>`.length);
}

function markupOf(node: Node, holders: Set<Node>): string {
  if (!(node instanceof Element)) {
    scratch.replaceChildren(inert.importNode(node, false));
    return scratch.innerHTML;
  }
  if (node.localName === "img") return markupOfImage(node);
  if (!holders.has(node)) return node.outerHTML;
  return startTag(node) + childrenMarkup(node, holders) + `</${node.localName}>`;
}

function childrenMarkup(parent: Node, holders: Set<Node>): string {
  let markup = "";
  for (let child = parent.firstChild; child; child = child.nextSibling) {
    markup += markupOf(child, holders);
  }
  return markup;
}

/** The same text as `editor.innerHTML`. */
export function serialiseBody(editor: HTMLElement): string {
  forgetChangedImages(editor);
  const images = editor.getElementsByTagName("img");
  if (images.length === 0) return editor.innerHTML;
  const holders = new Set<Node>();
  for (const image of images) {
    for (
      let node = image.parentNode;
      node && node !== editor && !holders.has(node);
      node = node.parentNode
    ) {
      holders.add(node);
    }
  }
  return childrenMarkup(editor, holders);
}
