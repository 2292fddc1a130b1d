// The note body as the export carries it: a detached copy, restyled.

/**
 * An inert copy of the editor's content when it holds any, else of the stored body, else of an
 * empty paragraph. Nothing in it loads or runs, and neither the editor nor the stored note is
 * touched. Copying the live nodes spares parsing the body's HTML (its pictures are inline).
 */
export function exportContainer(
  editor: Element | null | undefined,
  bodyHtml: unknown,
): HTMLElement {
  const inert = document.implementation.createHTMLDocument("");
  const container = inert.createElement("div");
  if (editor?.hasChildNodes()) {
    for (const child of editor.childNodes) container.append(inert.importNode(child, true));
  } else {
    container.innerHTML = typeof bodyHtml === "string" && bodyHtml !== "" ? bodyHtml : "<p></p>";
  }
  return container;
}
