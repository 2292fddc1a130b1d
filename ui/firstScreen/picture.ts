// The first screen kept from the last session, drawn at start over the interface until the live
// workspace is first drawn. It is a file on disk, so it is sanitised and shown inert: nothing in it
// runs, loads, takes focus or takes input.
import createDOMPurify from "dompurify";

const purifier = createDOMPurify(window);
const pictureId = "first-screen";

// Attributes that load something or act on the page; style text that could load (url(),
// image-set(), @import) or hide such a word behind an escape.
const loadingAttributes =
  /^(src|srcset|href|xlink:href|poster|background|action|formaction|ping)$/i;
const inlineImage = /^data:image\//i;
const loadingStyle = /url\s*\(|image-set|@import|\\/i;

purifier.addHook("uponSanitizeAttribute", (node, data) => {
  const value = data.attrValue;
  const kept =
    !loadingAttributes.test(data.attrName) ||
    (data.attrName === "src" && node.nodeName === "IMG" && inlineImage.test(value)) ||
    (data.attrName === "href" && node.nodeName === "A");
  if (!kept || (data.attrName === "style" && loadingStyle.test(value))) data.keepAttr = false;
});

const config = {
  FORBID_TAGS: [
    ...["link", "meta", "base", "form", "iframe", "object", "embed", "picture", "source"],
    ...["video", "audio", "track", "use", "image", "feimage"],
  ],
  FORBID_ATTR: ["id", "name", "autofocus", "tabindex", "contenteditable", "for"],
  RETURN_DOM_FRAGMENT: true as const,
};

/**
 * The picture's nodes, sanitised, still in the sanitiser's own document, where nothing loads;
 * null when it holds nothing to draw.
 */
export function sanitisedFirstScreen(html: string): DocumentFragment | null {
  const content = purifier.sanitize(html, config);
  if (!content?.firstChild) return null;
  for (const style of content.querySelectorAll("style"))
    if (loadingStyle.test(style.textContent ?? "")) style.remove();
  return content;
}

/** Draws the sanitised picture over the page. */
export function showFirstScreen(content: DocumentFragment): void {
  const picture = document.createElement("div");
  picture.id = pictureId;
  picture.inert = true;
  picture.setAttribute("aria-hidden", "true");
  picture.style.cssText = "position:fixed;inset:0;z-index:2147483647;overflow:hidden";
  picture.append(content);
  document.body.append(picture);
}

/** Removes the picture; the live workspace is drawn in the same frame. */
export function removeFirstScreen(): void {
  document.getElementById(pictureId)?.remove();
}
