// Small notes and pictures for the export tests.
import { crc32, deflateSync } from "node:zlib";
import type { ExportLabels } from "../../../ui/export/labels";
import { defaultBuiltinLabels, type Label, type Note } from "../../../ui/workspace/record";

function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const check = Buffer.alloc(4);
  check.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, check]);
}

/** A real PNG of the size, filled with one colour, or with noise so it stays large. */
export function pngBytes(width: number, height: number, { noise = false } = {}): Buffer {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8-bit RGB
  const row = 1 + width * 3;
  const pixels = Buffer.alloc(row * height);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width * 3; x++)
      pixels[y * row + 1 + x] = noise ? Math.floor(Math.random() * 256) : x % 3 === 0 ? 200 : 60;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(pixels, { level: noise ? 0 : 6 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

export const pngDataUrl = (width: number, height: number, options?: { noise?: boolean }) =>
  `data:image/png;base64,${pngBytes(width, height, options).toString("base64")}`;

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
    customLabels,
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
