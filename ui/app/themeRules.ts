// The theme style block: variables and note-content rules, each scoped under the root element.

const root = ".tessivar-root";

const variables = `${root} {
  --tv-accent: #4a7af5;
  --tv-border: #d8d8d6;
  --tv-sidebar: #f8f8f7;
  --tv-panel: #f8f8f7;
  --tv-surface: #efefed;
}`;

const editor = `${root} .editor-area {
  outline: none;
  min-height: 280px;
  font-size: var(--tv-editor-size, 16px);
  line-height: 1.85;
  color: #111111;
  caret-color: #111111;
  cursor: text;
  user-select: text;
  -webkit-user-select: text;
  white-space: pre-wrap;
  font-family: "DM Sans", ui-sans-serif, system-ui, sans-serif;
  /* Its size never comes from its content: a change inside is laid out without the page. */
  contain: size layout paint;
}
${root} .editor-area * {
  font-family: inherit !important;
  font-size: inherit !important;
  line-height: inherit !important;
}
${root} .editor-area p {
  margin-bottom: 14px;
}
/* A line's height, so the caret can go into an empty paragraph (a new note's body). */
${root} .editor-area p:empty {
  min-height: 1lh;
}`;

const labelSpans = `${root} .inline-tag,
${root} .inline-tag-custom {
  font-size: 12px;
  font-weight: 600;
  border-radius: 4px;
  padding: 0 4px;
}
${root} .inline-tag-custom {
  background: rgba(74, 122, 245, 0.12);
  color: #2d5ed6;
}
${root} .inline-tag.rule {
  background: rgba(45, 138, 45, 0.1);
  color: #1e6b1e;
}
${root} .inline-tag.issue {
  background: rgba(201, 74, 58, 0.1);
  color: #a33a2c;
}
${root} .inline-tag.fact {
  background: rgba(46, 107, 197, 0.1);
  color: #1a5098;
}
${root} .inline-tag.holding {
  background: rgba(184, 134, 11, 0.1);
  color: #8b6508;
}
${root} .inline-tag.hypothesis {
  background: rgba(180, 83, 9, 0.12);
  color: #92400e;
}
${root} .editor-area .inline-tag,
${root} .editor-area .inline-tag-custom {
  color: #111 !important;
  font-style: normal !important;
}
${root} .inline-tag[contenteditable="false"],
${root} .inline-tag-custom[contenteditable="false"] {
  cursor: default;
}`;

const linksImagesChips = `${root} .inline-link {
  display: inline-flex;
  align-items: center;
  gap: 4px;
  border-radius: 4px;
  padding: 0 4px;
  color: #212121;
  background: #dedede;
  text-decoration: none;
  font-weight: 500;
}
${root} .inline-link:hover {
  background: #d3d3d3;
}
${root} .inline-link-icon {
  font-size: 11px;
  line-height: 1;
  opacity: 0.85;
}
${root} .note-image-wrap {
  display: block;
  position: relative;
  resize: both;
  overflow: hidden;
  min-width: 140px;
  min-height: 100px;
  width: 420px;
  height: 240px;
  border: 1px solid var(--tv-border);
  border-radius: 8px;
  margin: 8px 0;
  background: #f7f7f7;
}
${root} .note-image-wrap img {
  width: 100%;
  height: 100%;
  object-fit: contain;
  display: block;
  pointer-events: none;
}
${root} .note-image-wrap[data-selected="1"] {
  outline: 2px solid rgba(74, 122, 245, 0.45);
  outline-offset: 1px;
}
${root} .case-chip {
  font-size: 12px;
  font-family: "DM Mono", monospace;
  padding: 2px 8px;
  border-radius: 5px;
  background: rgba(74, 122, 245, 0.1);
  color: var(--tv-accent);
  cursor: pointer;
}
${root} .case-chip[contenteditable="false"] {
  cursor: pointer;
}
${root} .case-chip:hover {
  background: rgba(124, 158, 245, 0.22);
}`;

/** Inside these containers the 10, 11 and 12 px utility sizes are drawn 2 px larger. */
const enlargedTextContainers = [
  { selector: ".tessivar-left-panel", baseSize: true },
  { selector: ".tessivar-right-panel", baseSize: true },
  { selector: ".tessivar-graph-popup", baseSize: true },
  { selector: ".tessivar-editor-header", baseSize: false },
];

const enlargedSizes = [10, 11, 12];

function panelTextRules(): string {
  const base = enlargedTextContainers
    .filter((container) => container.baseSize)
    .map((container) => `${root} ${container.selector}`)
    .join(",\n");
  const sizes = enlargedSizes.map((size) => {
    const selectors = enlargedTextContainers
      .map((container) => `${root} ${container.selector} [class*="text-[${size}px]"]`)
      .join(",\n");
    return `${selectors} {\n  font-size: ${size + 2}px !important;\n}`;
  });
  return [`${base} {\n  font-size: 14px;\n}`, ...sizes].join("\n");
}

/** Greys drawn darker anywhere in the root, over every other colour rule, hover included. */
const greys = `${root} [class*="text-[#6b6b6b]"] {
  color: #262626 !important;
}
${root} [class*="text-[#9a9a9a]"] {
  color: #4a4a4a !important;
}
${root} [class*="placeholder:text-[#9a9a9a]"]::placeholder {
  color: #616161 !important;
}`;

export const themeRules = [
  variables,
  editor,
  labelSpans,
  linksImagesChips,
  panelTextRules(),
  greys,
].join("\n");
