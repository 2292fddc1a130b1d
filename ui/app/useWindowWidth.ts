// The window's inner width, followed as the window is resized.
import { useSyncExternalStore } from "react";

function subscribe(changed: () => void): () => void {
  window.addEventListener("resize", changed);
  return () => window.removeEventListener("resize", changed);
}

const innerWidth = () => window.innerWidth;

export function useWindowWidth(): number {
  return useSyncExternalStore(subscribe, innerWidth);
}
