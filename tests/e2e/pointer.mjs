// Real pointer clicks at points of the page, through the X server as the mouse would.
import { execFileSync } from "node:child_process";

/** Clicks the button (1 primary, 2 middle) at the page's point [x, y]. */
export async function clickAt(app, [x, y], button = 1) {
  const [left, top] = await app.screenOrigin();
  execFileSync("xdotool", ["mousemove", String(left + x), String(top + y), "click", `${button}`]);
}

/** The page's point at the fractions `at` of the box of what the selector finds. */
export const pointIn = (app, selector, at = [0.5, 0.5]) =>
  app.run(
    `const box = document.querySelector(arguments[0]).getBoundingClientRect();
     return [Math.round(box.left + box.width * arguments[1][0]),
       Math.round(box.top + box.height * arguments[1][1])];`,
    selector,
    at,
  );
