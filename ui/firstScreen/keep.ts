// At the window's close, once the last save has landed: the first screen goes to the shell, which
// keeps it with the state file it shows.
import { invokeCommand } from "../shell/core";
import { firstScreenHtml } from "./cut";

/** Sends the first screen of #root to the shell; never fails, a picture being only a help. */
export async function keepFirstScreen(): Promise<void> {
  const root = document.getElementById("root");
  if (!root?.querySelector(".tessivar-root")) return;
  try {
    await invokeCommand("save_first_screen", { html: firstScreenHtml(root) });
  } catch {
    // the next start draws without a picture
  }
}
