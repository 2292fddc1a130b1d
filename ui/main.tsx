import "./styles.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { TessivarApp } from "./workspace/TessivarApp";

const container = document.getElementById("root");
if (container) {
  createRoot(container).render(
    <StrictMode>
      <TessivarApp />
    </StrictMode>,
  );
}
