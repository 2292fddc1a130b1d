// Sends a pending save before the page goes away, so a change made just before closing is kept.

/** Page events; returns the function that removes the listeners. */
export function flushWhenPageHides(flush: () => void): () => void {
  const onVisibilityChange = () => {
    if (document.visibilityState === "hidden") flush();
  };
  window.addEventListener("pagehide", flush);
  document.addEventListener("visibilitychange", onVisibilityChange);
  return () => {
    window.removeEventListener("pagehide", flush);
    document.removeEventListener("visibilitychange", onVisibilityChange);
  };
}
