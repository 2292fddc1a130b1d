// The two typefaces of the theme, bundled so that the window looks right with no network: only
// the styles the theme uses, in the Latin and Latin Extended subsets. The rules go after the
// web-font link, so where both declare a face the application's own file is tried first.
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

const faceRule = (face: Face, file: string, range: string) =>
  `@font-face{font-family:'${face.family}';font-style:${face.style};font-weight:${face.weight};` +
  `font-display:swap;src:url(${file}) format('woff2');unicode-range:${range}}`;

/** One @font-face rule per face and subset. */
export const bundledFontRules = bundledFaces
  .flatMap((face) => {
    const ranges = face.family === "DM Sans" ? sansRanges : monoRanges;
    return [
      faceRule(face, face.latinExt, ranges["latin-ext"]),
      faceRule(face, face.latin, ranges.latin),
    ];
  })
  .join("\n");
