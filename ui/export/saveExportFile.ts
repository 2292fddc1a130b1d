// Handing an exported file to the user: the native save dialog inside the shell, else a download.
import { loadDialogBindings, loadFileBindings } from "../shell/bindings";
import { isInsideShell } from "../shell/core";
import { errorText } from "../common/errorText";

export type SaveOutcome =
  | { kind: "saved" }
  | { kind: "cancelled" }
  | { kind: "failed"; reason: string };

/** The part of a file name after its last dot, or nothing. */
function extensionOf(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1);
}

async function saveInShell(name: string, bytes: Uint8Array): Promise<SaveOutcome> {
  const [{ saveFileDialog }, { writeFileBytes }] = await Promise.all([
    loadDialogBindings(),
    loadFileBindings(),
  ]);
  const extension = extensionOf(name);
  const path = await saveFileDialog({
    defaultPath: name,
    filters: extension === "" ? [] : [{ name: "Export", extensions: [extension] }],
  });
  if (path === null) return { kind: "cancelled" };
  await writeFileBytes(path, bytes);
  return { kind: "saved" };
}

function download(name: string, bytes: Uint8Array, type: string): SaveOutcome {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
  return { kind: "saved" };
}

/**
 * Inside the shell, asks for a path and writes the bytes there; a failure is reported, since a
 * page download goes nowhere in the window. Outside the shell, the page's own download.
 */
export async function saveExportFile(
  name: string,
  bytes: Uint8Array,
  type: string,
): Promise<SaveOutcome> {
  if (!isInsideShell()) return download(name, bytes, type);
  try {
    return await saveInShell(name, bytes);
  } catch (error) {
    return { kind: "failed", reason: errorText(error) };
  }
}
