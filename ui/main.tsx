import "./styles.css";
import { StrictMode } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { requestStoredWorkspace } from "./workspace/persistence";
import { TessivarApp } from "./app/TessivarApp";
import { addBundledFaces } from "./app/bundledFonts";

const storedWorkspace = requestStoredWorkspace();

// The first render comes once its faces are loaded (they come from the application's own
// assets) and the stored workspace is in, so that it shows the workspace at once; or after a short
// wait should either not come. It is rendered there and then: left to React's scheduler, the
// render waited for a message-channel task, which this web view ran tens of milliseconds later.
const firstRenderWaitMs = 300;
const container = document.getElementById("root");
void Promise.race([
  Promise.all([addBundledFaces(), storedWorkspace]),
  new Promise((resolve) => setTimeout(resolve, firstRenderWaitMs)),
]).then(() => {
  if (!container) return;
  const root = createRoot(container);
  flushSync(() =>
    root.render(
      <StrictMode>
        <TessivarApp />
      </StrictMode>,
    ),
  );
});
