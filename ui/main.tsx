import "./styles.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { requestStoredWorkspace } from "./workspace/persistence";
import { TessivarApp } from "./app/TessivarApp";

requestStoredWorkspace();

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <TessivarApp />
    </StrictMode>,
  );
}
