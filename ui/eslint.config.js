// Lints the interface and its Vitest tests: TypeScript's recommended rules, the hook rules, and
// the direction of imports between the interface's folders. Run from the repository's root
// (`npm run lint`), since the tests live beside ui/.
import js from "@eslint/js";
import { defineConfig } from "eslint/config";
import reactHooks from "eslint-plugin-react-hooks";
import tseslint from "typescript-eslint";

const subsystems = ["notes", "labels", "research", "documents", "export"];

/** Forbids imports of the named folders of ui/ from any depth below it. */
const noImportsFrom = (folders, message) => ({
  "no-restricted-imports": [
    "error",
    { patterns: [{ group: folders.map((folder) => `**/${folder}/*`), message }] },
  ],
});

export default defineConfig(
  { ignores: ["ui/dist/", "ui/node_modules/"] },
  {
    files: ["ui/**/*.{ts,tsx}", "tests/ui/**/*.{ts,tsx}"],
    extends: [js.configs.recommended, tseslint.configs.recommended],
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      // A leading underscore marks a parameter kept for its place; a rest sibling drops a key.
      "@typescript-eslint/no-unused-vars": [
        "error",
        { argsIgnorePattern: "^_", ignoreRestSiblings: true },
      ],
    },
  },
  // Imports run one way: ui/app above the subsystems, which sit above workspace, common and shell.
  {
    files: [`ui/{${subsystems.join(",")}}/**/*.{ts,tsx}`],
    rules: noImportsFrom(["app"], "Only ui/app imports the root and its columns."),
  },
  {
    files: ["ui/{workspace,common}/**/*.{ts,tsx}"],
    rules: noImportsFrom(["app", ...subsystems], "The ground imports no subsystem."),
  },
  {
    files: ["ui/shell/**/*.{ts,tsx}"],
    rules: noImportsFrom(
      ["app", ...subsystems, "workspace", "common"],
      "The page side of the shell imports nothing of the interface.",
    ),
  },
);
