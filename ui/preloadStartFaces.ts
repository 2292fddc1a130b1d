import type { Plugin } from "vite";

// The faces the first screen draws (app/bundledFonts.ts): DM Sans in the Latin subset.
const drawnAtStart = /\/dm-sans-latin-\d+-(?:normal|italic)-[\w-]+\.woff2$/;

/**
 * Has the start page ask for the faces the first screen waits for, so that they load while the
 * start script does rather than once it runs. The script's own loads of them then find them
 * fetched; the other faces still load from the script, after the first screen's.
 */
export function preloadStartFaces(): Plugin {
  return {
    name: "preload-start-faces",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, { bundle }) {
        const start = Object.values(bundle ?? {}).find(
          (output) => output.type === "chunk" && output.isEntry,
        );
        const assets =
          start?.type === "chunk" ? [...(start.viteMetadata?.importedAssets ?? [])] : [];
        return assets
          .map((file) => `/${file}`)
          .filter((path) => drawnAtStart.test(path))
          .map((href) => ({
            tag: "link",
            attrs: { rel: "preload", as: "font", type: "font/woff2", href, crossorigin: true },
            injectTo: "head" as const,
          }));
      },
    },
  };
}
