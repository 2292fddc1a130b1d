// The start page's module. When the shell has kept the first screen of the last session, it is
// drawn at once and a frame is let show it; then the workspace is asked for and the interface's
// module, fetched meanwhile, runs.
import "./styles.css";
import { addBundledFaces } from "./app/bundledFonts";
import { nextFrameDrawn } from "./common/afterNextFrame";
import { sanitisedFirstScreen, showFirstScreen } from "./firstScreen/picture";

declare global {
  interface Window {
    /** The shell's kept first screen, asked for by the start page: a text, or null. */
    __firstScreenRequest?: Promise<unknown>;
    /** Tells the start page the picture is drawn, or that none is, so it asks for the workspace. */
    __firstScreenDrawn?: () => void;
  }
}

// The picture is drawn in its own faces, or after this wait should they not come.
const facesWaitMs = 300;

async function drawKeptFirstScreen(faces: Promise<void>): Promise<void> {
  const html = await window.__firstScreenRequest?.catch(() => null);
  if (typeof html !== "string") return;
  const content = sanitisedFirstScreen(html);
  if (!content) return;
  await Promise.race([faces, new Promise((waited) => setTimeout(waited, facesWaitMs))]);
  showFirstScreen(content);
  // A frame draws it before the interface's code holds the page's thread.
  await nextFrameDrawn();
}

// The faces load in any case: the interface waits for them too.
void drawKeptFirstScreen(addBundledFaces())
  .catch(() => undefined)
  .then(() => {
    window.__firstScreenDrawn?.();
    return import("./main");
  });
