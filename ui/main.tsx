import "./styles.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { requestStoredWorkspace } from "./workspace/persistence";
import { TessivarApp } from "./app/TessivarApp";
import { addBundledFaces } from "./app/bundledFonts";

const storedWorkspace = requestStoredWorkspace();

// The first screen is drawn once its faces are loaded (they come from the application's own
// assets) and the stored workspace is in, so that it shows the workspace at once; or after a short
// wait should either not come.
const firstScreenWaitMs = 300;
const container = document.getElementById("root");
void Promise.race([
  Promise.all([addBundledFaces(), storedWorkspace]),
  new Promise((resolve) => setTimeout(resolve, firstScreenWaitMs)),
]).then(() => {
  if (!container) return;
  createRoot(container).render(
    <StrictMode>
      <TessivarApp />
    </StrictMode>,
  );
});
