// The two typefaces of the theme, bundled so that the window looks right with no network: only
// the styles the theme uses, in the Latin and Latin Extended subsets. They are added to the
// document's faces from script, which the browser tries after any face a style sheet declares (so
// where the web-font service declares the same face, the application's own file is used), and
// the faces the first render draws are loaded before it, so its text is laid out once, in
// its own face, with no search for a fall-back face meanwhile. The others load at once too: the
// web view lays out all text again when any face arrives, which for a note of many megabytes takes
// seconds. The start page asks for all of them while its script loads (preloadStartFaces.ts).
import monoLatin400 from "@fontsource/dm-mono/files/dm-mono-latin-400-normal.woff2";
import monoLatinExt400 from "@fontsource/dm-mono/files/dm-mono-latin-ext-400-normal.woff2";
import monoLatin500 from "@fontsource/dm-mono/files/dm-mono-latin-500-normal.woff2";
import monoLatinExt500 from "@fontsource/dm-mono/files/dm-mono-latin-ext-500-normal.woff2";
import sansLatin400Italic from "@fontsource/dm-sans/files/dm-sans-latin-400-italic.woff2";
import sansLatinExt400Italic from "@fontsource/dm-sans/files/dm-sans-latin-ext-400-italic.woff2";
import sansLatin400 from "@fontsource/dm-sans/files/dm-sans-latin-400-normal.woff2";
import sansLatinExt400 from "@fontsource/dm-sans/files/dm-sans-latin-ext-400-normal.woff2";
import sansLatin500 from "@fontsource/dm-sans/files/dm-sans-latin-500-normal.woff2";
import sansLatinExt500 from "@fontsource/dm-sans/files/dm-sans-latin-ext-500-normal.woff2";
import sansLatin600 from "@fontsource/dm-sans/files/dm-sans-latin-600-normal.woff2";
import sansLatinExt600 from "@fontsource/dm-sans/files/dm-sans-latin-ext-600-normal.woff2";
import monoRanges from "@fontsource/dm-mono/unicode.json";
import sansRanges from "@fontsource/dm-sans/unicode.json";

interface Face {
  family: "DM Sans" | "DM Mono";
  weight: 400 | 500 | 600;
  style: "normal" | "italic";
  latin: string;
  latinExt: string;
}

export const bundledFaces: readonly Face[] = [
  {
    family: "DM Sans",
    weight: 400,
    style: "normal",
    latin: sansLatin400,
    latinExt: sansLatinExt400,
  },
  {
    family: "DM Sans",
    weight: 500,
    style: "normal",
    latin: sansLatin500,
    latinExt: sansLatinExt500,
  },
  {
    family: "DM Sans",
    weight: 600,
    style: "normal",
    latin: sansLatin600,
    latinExt: sansLatinExt600,
  },
  {
    family: "DM Sans",
    weight: 400,
    style: "italic",
    latin: sansLatin400Italic,
    latinExt: sansLatinExt400Italic,
  },
  {
    family: "DM Mono",
    weight: 400,
    style: "normal",
    latin: monoLatin400,
    latinExt: monoLatinExt400,
  },
  {
    family: "DM Mono",
    weight: 500,
    style: "normal",
    latin: monoLatin500,
    latinExt: monoLatinExt500,
  },
];

/** The DM Sans faces for Latin text: what the first render draws. */
const drawnAtStart = (face: Face) => face.family === "DM Sans";

/**
 * Adds every bundled face to the document and loads them all; resolves once those of the first
 * screen are loaded or have failed.
 */
export function addBundledFaces(): Promise<void> {
  if (typeof FontFace === "undefined") return Promise.resolve();
  const loads: Promise<unknown>[] = [];
  for (const face of bundledFaces) {
    const ranges = face.family === "DM Sans" ? sansRanges : monoRanges;
    for (const [file, range] of [
      [face.latinExt, ranges["latin-ext"]],
      [face.latin, ranges.latin],
    ]) {
      const fontFace = new FontFace(face.family, `url(${file}) format("woff2")`, {
        style: face.style,
        weight: String(face.weight),
        unicodeRange: range,
        display: "swap",
      });
      document.fonts.add(fontFace);
      // A face that fails to load leaves its text to the fall-back face.
      const loaded = fontFace.load().catch(() => undefined);
      if (drawnAtStart(face) && file === face.latin) loads.push(loaded);
    }
  }
  return Promise.allSettled(loads).then(() => undefined);
}
