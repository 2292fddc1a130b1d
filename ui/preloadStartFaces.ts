import type { Plugin } from "vite";

/**
 * Has the start page ask for every face the start script loads (app/bundledFonts.ts), so that
 * they load while the script does rather than once it runs: the first render, which waits for
 * those it draws, starts sooner, and none arrives between it and the first frame to
 * have the text laid out again. The script's own loads of them then find them fetched.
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
          .filter((file) => file.endsWith(".woff2"))
          .map((file) => ({
            tag: "link",
            attrs: {
              rel: "preload",
              as: "font",
              type: "font/woff2",
              href: `/${file}`,
              crossorigin: true,
            },
            injectTo: "head" as const,
          }));
      },
    },
  };
}
