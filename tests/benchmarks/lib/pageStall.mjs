// The page thread's longest stall: a chain of zero-delay timers runs while it is watched, and the
// longest gap between two of them (script, style, layout and paint in between) is the stall.
// The text is a script for the page; it defines window.__stall with start(logOverMs), which also
// logs "page-stall <epoch ms> <gap ms>" on the console for each gap longer than logOverMs, stop(),
// which resolves with the longest gap in ms once a last timer has run, and longestEnd(), the
// performance.now() time at which that gap ended, to place it among a run's stages.
export const stallProbe = `
  window.__stall = (() => {
    let last = 0, longest = 0, longestEnd = 0, watching = false, logOver = Infinity;
    const tick = () => {
      const now = performance.now();
      if (now - last > longest) {
        longest = now - last;
        longestEnd = now;
      }
      if (now - last > logOver)
        console.log("page-stall " + (performance.timeOrigin + now).toFixed(1) + " " + (now - last).toFixed(1));
      last = now;
      if (watching) setTimeout(tick, 0);
    };
    return {
      longestEnd: () => longestEnd,
      start(logOverMs = Infinity) {
        longest = 0;
        logOver = logOverMs;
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

const stallLogOverMs = 10;

/** A page script that watches the page's thread from the start and logs its stalls over 10 ms. */
export const loggedStalls = `${stallProbe}\nwindow.__stall.start(${stallLogOverMs});`;

/**
 * The longest stall the page logged (see loggedStalls) that overlaps the span from `from` to `to`,
 * in epoch ms; 10 (the log's threshold) when none was logged.
 */
export function longestLoggedStall(output, from, to) {
  let longest = stallLogOverMs;
  for (const [, end, gap] of output.matchAll(/page-stall (\d+(?:\.\d+)?) (\d+(?:\.\d+)?)/g))
    if (Number(end) >= from && Number(end) - Number(gap) <= to)
      longest = Math.max(longest, Number(gap));
  return longest;
}
