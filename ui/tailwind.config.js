/** @type {import('tailwindcss').Config} */
const tokenColour = (name) => `hsl(var(--${name}))`;

export default {
  content: [
    "./index.html",
    "./main.tsx",
    "./{app,common,shell,workspace,notes,labels,research,documents,export}/**/*.{ts,tsx}",
    "!./**/*.test.{ts,tsx}",
    "!./app/themeRules.ts",
  ],
  theme: {
    extend: {
      borderRadius: {
        lg: "0.75rem",
        md: "0.625rem",
      },
      colors: {
        background: tokenColour("background"),
        foreground: tokenColour("foreground"),
        card: { DEFAULT: tokenColour("card"), foreground: tokenColour("card-foreground") },
        primary: { DEFAULT: tokenColour("primary"), foreground: tokenColour("primary-foreground") },
        secondary: {
          DEFAULT: tokenColour("secondary"),
          foreground: tokenColour("secondary-foreground"),
        },
        muted: { DEFAULT: tokenColour("muted"), foreground: tokenColour("muted-foreground") },
        accent: { DEFAULT: tokenColour("accent"), foreground: tokenColour("accent-foreground") },
        border: tokenColour("border"),
        input: tokenColour("input"),
        ring: tokenColour("ring"),
      },
    },
  },
  plugins: [],
};
