import { themeRules } from "./themeRules";

const webFontAddress =
  "https://fonts.googleapis.com/css2?family=DM+Sans:ital,wght@0,400;0,500;0,600;1,400&family=DM+Mono:wght@400;500&display=swap";

/** Offline the request fails and the fall-back faces stay, silently. */
export function WebFontLink() {
  return <link rel="stylesheet" href={webFontAddress} />;
}

export function ThemeStyle() {
  return <style>{themeRules}</style>;
}
