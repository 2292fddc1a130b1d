import { bundledFontRules } from "./bundledFonts";
import { themeRules } from "./themeRules";

const webFontAddress =
  "https://fonts.googleapis.com/css2?family=DM+Sans:ital,wght@0,400;0,500;0,600;1,400&family=DM+Mono:wght@400;500&display=swap";

/** Offline the request fails silently; the bundled faces of the theme style block draw the text. */
export function WebFontLink() {
  return <link rel="stylesheet" href={webFontAddress} />;
}

/** Comes after the web-font link, so its bundled faces are the ones tried first. */
export function ThemeStyle() {
  return <style>{`${bundledFontRules}\n${themeRules}`}</style>;
}
