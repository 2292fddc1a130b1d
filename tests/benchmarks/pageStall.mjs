// The page thread's longest stall: a chain of zero-delay timers runs while it is watched, and the
// longest gap between two of them (script, style, layout and paint in between) is the stall.
// The text is a function body for the page; it defines window.__stall with start() and stop(),
// which resolves with the longest gap in ms once a last timer has run, and longestEnd(), the
// performance.now() time at which that gap ended, to place it among a run's stages.
export const stallProbe = `
  window.__stall = (() => {
    let last = 0, longest = 0, longestEnd = 0, watching = false;
    const tick = () => {
      const now = performance.now();
      if (now - last > longest) {
        longest = now - last;
        longestEnd = now;
      }
      last = now;
      if (watching) setTimeout(tick, 0);
    };
    return {
      longestEnd: () => longestEnd,
      start() {
        longest = 0;
        last = performance.now();
        watching = true;
        setTimeout(tick, 0);
      },
      stop: () => new Promise((done) => setTimeout(() => {
        watching = false;
        setTimeout(() => done(longest), 0);
      }, 0)),
    };
  })();`;
