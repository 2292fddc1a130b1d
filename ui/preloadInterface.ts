import type { Plugin } from "vite";

/**
 * Has the start page fetch the modules its start module imports once it has drawn the kept first
 * screen (start.ts), and the modules those import, so that they load while the start module runs.
 */
export function preloadInterface(): Plugin {
  return {
    name: "preload-interface",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, { bundle }) {
        const chunks = Object.values(bundle ?? {});
        const start = chunks.find((output) => output.type === "chunk" && output.isEntry);
        if (start?.type !== "chunk") return [];
        const wanted = new Set<string>();
        const queue = [...start.dynamicImports];
        while (queue.length > 0) {
          const file = queue.shift()!;
          const chunk = bundle?.[file];
          if (file === start.fileName || wanted.has(file) || chunk?.type !== "chunk") continue;
          wanted.add(file);
          queue.push(...chunk.imports);
        }
        return [...wanted].map((file) => ({
          tag: "link",
          attrs: { rel: "modulepreload", crossorigin: true, href: `/${file}` },
          injectTo: "head" as const,
        }));
      },
    },
  };
}
