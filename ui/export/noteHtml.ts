// The note body as the export carries it, made in a detached container.
import type { ExportLabels } from "./labels";
import { restyleForExport } from "./labelSpans";

/** The editor's HTML when it holds any, else the stored body, else an empty paragraph. */
export function exportSource(editorHtml: string | null | undefined, bodyHtml: unknown): string {
  if (editorHtml) return editorHtml;
  return typeof bodyHtml === "string" && bodyHtml !== "" ? bodyHtml : "<p></p>";
}

/**
 * The source with label spans and links restyled. A template's content is inert: nothing in it
 * loads or runs, and neither the editor nor the stored note is touched.
 */
export function exportNoteHtml(source: string, labels: ExportLabels): string {
  const container = document.createElement("template");
  container.innerHTML = source;
  restyleForExport(container.content, labels);
  return container.innerHTML;
}
