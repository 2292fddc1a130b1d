// The Chromium flags that run here as root, headless or not, without reaching out: shared by the
// Chromium suite and the start-up benchmark.
export const chromiumFlags = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];
