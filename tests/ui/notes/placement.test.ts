import { describe, expect, test } from "vitest";
import { imageToolbarPlace, noteMenuPlace, popoverPlace } from "../../../ui/notes/placement";

describe("note menu", () => {
  test.each([
    ["right edges aligned, 6 px below", { right: 190, bottom: 100 }, 1400, { left: 10, top: 106 }],
    [
      "8 px from a narrow window's right edge",
      { right: 300, bottom: 50 },
      250,
      { left: 62, top: 56 },
    ],
    ["never left of 8", { right: 100, bottom: 50 }, 1400, { left: 8, top: 56 }],
  ])("%s", (_, button, width, place) => expect(noteMenuPlace(button, width)).toEqual(place));
});

describe("image toolbar", () => {
  test.each([
    ["right edges aligned, 40 px above", { right: 700, top: 300 }, 1400, { left: 480, top: 260 }],
    ["a box near the top puts it at 8", { right: 700, top: 47 }, 1400, { left: 480, top: 8 }],
    ["kept 8 px inside the right edge", { right: 1400, top: 300 }, 1000, { left: 772, top: 260 }],
  ])("%s", (_, box, width, place) => expect(imageToolbarPlace(box, width)).toEqual(place));
});

describe("popover", () => {
  const window = { width: 1400, height: 800 };
  test.each([
    [
      "link: 6 px right of and below the pointer",
      "link",
      { x: 100, y: 100 },
      window,
      { left: 106, top: 106 },
    ],
    [
      "link 100 px above the bottom opens above",
      "link",
      { x: 100, y: 700 },
      window,
      { left: 106, top: 526 },
    ],
    [
      "label 100 px above the bottom opens above",
      "label",
      { x: 100, y: 700 },
      window,
      { left: 106, top: 314 },
    ],
    ["near the right edge", "link", { x: 1390, y: 100 }, window, { left: 1112, top: 106 }],
    [
      "a window 250 px wide",
      "label",
      { x: 10, y: 10 },
      { width: 250, height: 800 },
      { left: -38, top: 16 },
    ],
    [
      "too low for both bounds: the bottom wins",
      "label",
      { x: 10, y: 100 },
      { width: 800, height: 300 },
      { left: 16, top: -88 },
    ],
  ] as const)("%s", (_, kind, pointer, size, place) =>
    expect(popoverPlace(kind, pointer, size)).toEqual(place),
  );
});
