// The note body's HTML mapped onto WordprocessingML paragraphs and runs.
import {
  ExternalHyperlink,
  HeadingLevel,
  Paragraph,
  ShadingType,
  TextRun,
  type IRunOptions,
  type ParagraphChild,
} from "docx";
import { cssColorToHex, isBoldWeight, pixelsToHalfPoints } from "./cssValues";
import type { PictureStore } from "./images";

/** Run formatting inherited down the tree. */
interface RunFormat {
  bold?: boolean;
  italics?: boolean;
  underline?: boolean;
  color?: string;
  size?: number;
  shading?: string;
}

const blockTags = new Set(
  (
    "ADDRESS ARTICLE ASIDE BLOCKQUOTE DD DETAILS DIV DL DT FIELDSET FIGCAPTION FIGURE FOOTER FORM H1 H2 " +
    "H3 H4 H5 H6 HEADER HR LI MAIN NAV OL P PRE SECTION TABLE TR UL"
  ).split(" "),
);
const skippedTags = new Set("SCRIPT STYLE TEMPLATE HEAD NOSCRIPT IFRAME OBJECT".split(" "));
const headings: Record<string, (typeof HeadingLevel)[keyof typeof HeadingLevel]> = {
  H1: HeadingLevel.HEADING_1,
  H2: HeadingLevel.HEADING_2,
  H3: HeadingLevel.HEADING_3,
  H4: HeadingLevel.HEADING_4,
  H5: HeadingLevel.HEADING_5,
  H6: HeadingLevel.HEADING_6,
};
const linkSchemes = /^(https?:|mailto:|tel:)/i;
const caretMarks = /\u200b/g;

const isLabelSpan = (element: Element) =>
  element.classList.contains("inline-tag") || element.classList.contains("inline-tag-custom");

/** The format of an element's content: its tag, then its own inline style. */
function formatOf(element: HTMLElement, inherited: RunFormat): RunFormat {
  const format = { ...inherited };
  const tag = element.tagName;
  if (tag === "B" || tag === "STRONG") format.bold = true;
  if (tag === "I" || tag === "EM") format.italics = true;
  if (tag === "U" || tag === "INS") format.underline = true;
  const style = element.style;
  const bold = isBoldWeight(style.fontWeight);
  if (bold !== undefined) format.bold = bold;
  if (style.fontStyle === "italic" || style.fontStyle === "oblique") format.italics = true;
  if (style.fontStyle === "normal") format.italics = false;
  const decoration = `${style.textDecorationLine} ${style.textDecoration}`;
  if (/underline/.test(decoration)) format.underline = true;
  if (/\bnone\b/.test(decoration)) format.underline = false;
  const color = cssColorToHex(style.color);
  if (color) format.color = color;
  const size = pixelsToHalfPoints(style.fontSize);
  if (size) format.size = size;
  // Only the export's own tints become shading; the web view's translucent ones would darken.
  if (isLabelSpan(element) || element.classList.contains("inline-link")) {
    const shading = cssColorToHex(style.backgroundColor);
    if (shading) format.shading = shading;
  }
  return format;
}

function runOptions(format: RunFormat): IRunOptions {
  return {
    bold: format.bold,
    italics: format.italics,
    underline: format.underline ? {} : undefined,
    color: format.color,
    size: format.size,
    shading: format.shading
      ? { type: ShadingType.CLEAR, color: "auto", fill: format.shading }
      : undefined,
  };
}

/** Walks the body once, closing a paragraph at every block boundary. */
class BodyWriter {
  readonly paragraphs: Paragraph[] = [];

  constructor(private readonly pictures: PictureStore) {}

  private runs: ParagraphChild[] = [];
  private heading: (typeof HeadingLevel)[keyof typeof HeadingLevel] | undefined;

  endParagraph(): void {
    if (this.runs.length > 0)
      this.paragraphs.push(new Paragraph({ heading: this.heading, children: this.runs }));
    this.runs = [];
    this.heading = undefined;
  }

  node(node: Node, format: RunFormat, inLink: boolean): void {
    if (node.nodeType === Node.TEXT_NODE) return this.text(node.nodeValue ?? "", format);
    if (node.nodeType !== Node.ELEMENT_NODE) return;
    const element = node as HTMLElement;
    const tag = element.tagName;
    if (skippedTags.has(tag)) return;
    if (tag === "BR") return void this.runs.push(new TextRun({ ...runOptions(format), break: 1 }));
    if (tag === "IMG") {
      const picture = this.pictures.run(
        element.getAttribute("src") ?? "",
        element.getAttribute("alt") ?? "",
      );
      if (picture) this.runs.push(picture);
      return;
    }
    const inner = formatOf(element, format);
    const href = tag === "A" ? (element.getAttribute("href") ?? "").trim() : "";
    if (!inLink && linkSchemes.test(href)) return this.link(element, href, inner);
    // Inside a link, blocks cannot end the paragraph: a hyperlink lives inside one.
    const block = blockTags.has(tag) && !inLink;
    if (block) {
      this.endParagraph();
      this.heading = headings[tag];
    }
    for (const child of element.childNodes) this.node(child, inner, inLink);
    if (block) this.endParagraph();
  }

  private text(raw: string, format: RunFormat): void {
    const text = raw.replace(caretMarks, "").replace(/[ \t\n\r\f]+/g, " ");
    // White space between blocks is layout of the source, not text.
    if (text === "" || (text === " " && this.runs.length === 0)) return;
    this.runs.push(new TextRun({ ...runOptions(format), text }));
  }

  private link(element: HTMLElement, href: string, format: RunFormat): void {
    const outer = this.runs;
    this.runs = [];
    for (const child of element.childNodes) this.node(child, format, true);
    const children = this.runs;
    this.runs = outer;
    if (children.length > 0) this.runs.push(new ExternalHyperlink({ link: href, children }));
  }
}

/** The paragraphs of the body's content. */
export function bodyParagraphs(body: ParentNode, pictures: PictureStore): Paragraph[] {
  const writer = new BodyWriter(pictures);
  for (const child of body.childNodes) writer.node(child, {}, false);
  writer.endParagraph();
  return writer.paragraphs;
}
