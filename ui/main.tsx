import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

function Loading() {
  return <div>Loading…</div>;
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Loading />
  </StrictMode>,
);
