// Dialog bindings: the native open and save dialogs and message boxes. Loaded on demand.
import { invokeCommand } from "./core";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenFileDialogOptions {
  filters?: DialogFilter[];
}

export interface SaveFileDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

function chosenPath(answer: unknown): string | null {
  return typeof answer === "string" && answer !== "" ? answer : null;
}

/** One file picked in the open dialog, or null when the user cancels. */
export async function openFileDialog(options: OpenFileDialogOptions = {}): Promise<string | null> {
  const answer = await invokeCommand("dialog.open", {
    multiple: false,
    filters: options.filters ?? [],
  });
  return chosenPath(answer);
}

/** The path chosen in the save dialog, or null when the user cancels. */
export async function saveFileDialog(options: SaveFileDialogOptions = {}): Promise<string | null> {
  const args: Record<string, unknown> = { filters: options.filters ?? [] };
  if (options.defaultPath !== undefined) args.defaultPath = options.defaultPath;
  return chosenPath(await invokeCommand("dialog.save", args));
}

/** Shows a native message box; resolves as soon as it is shown, not when it is closed. */
export async function showMessage(message: string): Promise<void> {
  await invokeCommand("dialog.message", { message });
}

/** Asks for a confirmation in a native box; resolves with the answer. */
export async function askConfirm(message: string): Promise<boolean> {
  return (await invokeCommand("dialog.confirm", { message })) === true;
}
