// The note body as the export carries it: a detached copy, restyled.

/**
 * An inert copy of the editor's body when it has any nodes, else of the stored body, else of an
 * empty paragraph. Nothing in it loads or runs, and neither the editor nor the stored note is
 * touched. Copying the live nodes spares parsing the body's HTML (its pictures are inline).
 */
export function exportContainer(
  bodyNodes: readonly Node[] | null | undefined,
  bodyHtml: unknown,
): HTMLElement {
  const inert = document.implementation.createHTMLDocument("");
  const container = inert.createElement("div");
  if (bodyNodes?.length) {
    for (const node of bodyNodes) container.append(inert.importNode(node, true));
  } else {
    container.innerHTML = typeof bodyHtml === "string" && bodyHtml !== "" ? bodyHtml : "<p></p>";
  }
  return container;
}
