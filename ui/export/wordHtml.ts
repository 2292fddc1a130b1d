// The Word HTML: one HTML document that both export formats carry.
import { escapeHtml } from "../common/escapeHtml";
import { legendRowsHtml, type LegendEntry } from "./legend";

const pageRules = [
  "@page Section1 { size: 8.5in 11in; margin: 1.0in 0.55in 0.7in 0.55in; mso-header-margin: 0.35in; mso-footer-margin: 0.35in; mso-header: h1; }",
  "div.WordSection1 { page: Section1; }",
  "div.h1 { mso-element: header; }",
  "body{font-family:DM Sans,system-ui,sans-serif;padding:0;color:#111;line-height:1.85}",
  "img{max-width:100%;height:auto}",
  "p{margin:0 0 14px}",
  ".note-image-wrap{display:block;width:auto !important;height:auto !important;min-width:0;min-height:0;border:none !important;resize:none !important;overflow:visible;margin:8px 0}",
  ".note-image-wrap img{max-width:100%;width:auto;height:auto;object-fit:contain}",
  ".inline-link{display:inline-flex;align-items:center;gap:4px;border-radius:4px;padding:0 4px;color:#212121;background:#dedede;text-decoration:none;font-weight:500}",
  ".inline-link-icon{font-size:11px;line-height:1;opacity:.85}",
  ".doc-legend-title{font-size:11px;font-weight:600;margin:0 0 6px;color:#333}",
  ".doc-body{padding:0}",
];

export interface WordHtmlParts {
  title: unknown;
  /** The note body, already restyled for the export. */
  noteHtml: string;
  legend: readonly LegendEntry[];
}

/** The note's title as the document's heading, or "Note" when it is blank. */
export function headingText(title: unknown): string {
  return typeof title === "string" && title.trim() !== "" ? title : "Note";
}

export function buildWordHtml({ title, noteHtml, legend }: WordHtmlParts): string {
  const heading = escapeHtml(headingText(title));
  return `
<html>
  <head>
    <meta charset="utf-8">
    <title>${heading}</title>
    <style>
${pageRules.map((rule) => `      ${rule}`).join("\n")}
    </style>
  </head>
  <body>
    <div class="h1">
      <div class="doc-legend-title">Label color guide</div>
      <table cellpadding="0" cellspacing="0" border="0" style="border-collapse:collapse;width:100%;table-layout:auto;">${legendRowsHtml(legend)}</table>
    </div>
    <div class="WordSection1">
      <div class="doc-body">
        <h1>${heading}</h1>
        ${noteHtml}
      </div>
    </div>
  </body>
</html>
`;
}
