// A HOME whose GTK settings stop the caret's blink. Each blink repaints the editor, about 30-40 ms
// of the page's thread for a note of 50 MB, so only what a benchmark does changes the pixels and
// holds the thread.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export function stopCaretBlink(home) {
  mkdirSync(join(home, ".config/gtk-3.0"), { recursive: true });
  writeFileSync(join(home, ".config/gtk-3.0/settings.ini"), "[Settings]\ngtk-cursor-blink=false\n");
}
