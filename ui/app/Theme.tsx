import { useState } from "react";
import { themeRules } from "./themeRules";

const webFontAddress =
  "https://fonts.googleapis.com/css2?family=DM+Sans:ital,wght@0,400;0,500;0,600;1,400&family=DM+Mono:wght@400;500&display=swap";

/**
 * A style sheet for no medium until it has loaded, so that the first frame never waits for the
 * web-font service; offline it stays so and the bundled faces draw the text.
 */
export function WebFontLink() {
  const [loaded, setLoaded] = useState(false);
  return (
    <link
      rel="stylesheet"
      href={webFontAddress}
      media={loaded ? "all" : "print"}
      onLoad={() => setLoaded(true)}
    />
  );
}

export function ThemeStyle() {
  return <style>{themeRules}</style>;
}
