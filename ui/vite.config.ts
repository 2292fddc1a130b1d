import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { preloadStartFaces } from "./preloadStartFaces.ts";

// The output folder comes from the command line when the native build embeds the interface
// (`npm run build -- --outDir <dir> --emptyOutDir`); it defaults to dist/.
export default defineConfig({
  plugins: [react(), preloadStartFaces()],
  base: "/",
});
