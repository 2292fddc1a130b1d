// Small notes and pictures for the export tests.
import type { ExportLabels } from "../../../ui/export/labels";
import { customLabelsOf } from "../../../ui/labels/labelRecords";
import { defaultBuiltinLabels, type Label, type Note } from "../../../ui/workspace/record";

export const imageBox = (id: string, source: string) =>
  `<div class="note-image-wrap" contenteditable="false" draggable="true" data-image-id="${id}" ` +
  `style="width: 420px; height: 240px;"><img src="${source}" alt="Pasted image"></div>`;

export function exportLabels(
  customLabels: unknown[] = [],
  builtinLabels: readonly Label[] = defaultBuiltinLabels,
): ExportLabels {
  return {
    effectiveBuiltinLabels: builtinLabels,
    builtinLabelById: new Map(builtinLabels.map((label) => [label.id, label])),
    customLabels: customLabelsOf(customLabels),
  };
}

export function note(title: string, bodyHtml: string): Note {
  return {
    id: "note-1",
    notebookId: "nb-default",
    title,
    bodyHtml,
    createdAt: "2026-12-16T09:00:00.000Z",
    updatedAt: "2026-12-16T09:00:00.000Z",
  };
}

export const builtinSpan = (id: string, text: string) =>
  `<span class="inline-tag-custom" contenteditable="false" data-label-type="builtin" ` +
  `data-builtin-label="${id}" data-label-name="${id}" title="Label: ${id}" ` +
  `style="background: rgba(30, 107, 30, 0.18); color: rgb(17, 17, 17);">${text}</span>`;

export const customSpan = (id: string, text: string) =>
  `<span class="inline-tag-custom" contenteditable="false" data-label-type="custom" ` +
  `data-custom-label="${id}" data-custom-label-name="Old name" ` +
  `style="background: rgba(1, 2, 3, 0.14);">${text}</span>`;

export const link = (href: string, text: string) =>
  `<a href="${href}" target="_blank" rel="noreferrer" class="inline-link" contenteditable="false">` +
  `${text} <span class="inline-link-icon">↗</span></a>`;
