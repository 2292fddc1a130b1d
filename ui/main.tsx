import "./styles.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { requestStoredWorkspace } from "./workspace/persistence";
import { TessivarApp } from "./app/TessivarApp";
import { addBundledFaces } from "./app/bundledFonts";

requestStoredWorkspace();

// The first screen is drawn once its faces are loaded (they come from the application's own
// assets), or after a short wait should they not come.
const facesWaitMs = 300;
const container = document.getElementById("root");
void Promise.race([
  addBundledFaces(),
  new Promise((resolve) => setTimeout(resolve, facesWaitMs)),
]).then(() => {
  if (!container) return;
  createRoot(container).render(
    <StrictMode>
      <TessivarApp />
    </StrictMode>,
  );
});
