import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig, type Plugin } from "vitest/config";

const uiDir = fileURLToPath(new URL(".", import.meta.url));
const repoDir = fileURLToPath(new URL("..", import.meta.url));
const testsDir = fileURLToPath(new URL("../tests/ui/", import.meta.url));

/** Tests live outside ui/, so their bare imports are resolved as if made from inside it. */
function resolveTestImportsFromUi(): Plugin {
  return {
    name: "resolve-test-imports-from-ui",
    enforce: "pre",
    resolveId(source, importer, options) {
      const bare = !source.startsWith(".") && !source.startsWith("/") && !source.startsWith("\0");
      if (!bare || !importer?.startsWith(testsDir)) return null;
      return this.resolve(source, `${uiDir}main.tsx`, { ...options, skipSelf: true });
    },
  };
}

export default defineConfig({
  plugins: [react(), resolveTestImportsFromUi()],
  server: { fs: { allow: [repoDir] } },
  test: {
    dir: testsDir,
    include: ["**/*.test.{ts,tsx}"],
    environment: "jsdom",
    setupFiles: [`${testsDir}freezeSavedRecords.ts`],
    reporters: ["default", `${testsDir}summaryReporter.ts`],
  },
});
