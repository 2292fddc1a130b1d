import { describe, expect, it } from "vitest";
import { hexToRgb, hexToRgba } from "../../../ui/labels/colors";

const accent = { r: 74, g: 122, b: 245 };

describe("label colours", () => {
  it.each([
    ["#1E6B1E", 0.18, "rgba(30,107,30,0.18)"],
    ["1e6b1e", 0.18, "rgba(30,107,30,0.18)"],
    ["#1e6b1e", undefined, "rgba(30,107,30,0.14)"],
    ["#b45309", 0.12, "rgba(180,83,9,0.12)"],
    ["#abc", undefined, "rgba(74,122,245,0.14)"],
    ["red", undefined, "rgba(74,122,245,0.14)"],
    ["", undefined, "rgba(74,122,245,0.14)"],
    [undefined, undefined, "rgba(74,122,245,0.14)"],
    [null, 0.18, "rgba(74,122,245,0.18)"],
    ["##1e6b1e", undefined, "rgba(74,122,245,0.14)"],
    ["#1e6b1g", 0.14, "rgba(30,107,1,0.14)"],
    ["#1e#b1e", undefined, "rgba(74,122,245,0.14)"],
    ["#zz6b1e", undefined, "rgba(74,122,245,0.14)"],
    [{ not: "a colour" }, undefined, "rgba(74,122,245,0.14)"],
  ])("hexToRgba(%j, %j) is %s", (color, alpha, expected) => {
    expect(hexToRgba(color, alpha)).toBe(expected);
  });

  it.each([
    ["#1E6B1E", { r: 30, g: 107, b: 30 }],
    ["1e6b1e", { r: 30, g: 107, b: 30 }],
    ["#1e6b1g", { r: 30, g: 107, b: 1 }],
    ["#abc", accent],
    ["red", accent],
    ["", accent],
    [undefined, accent],
    ["##1e6b1e", accent],
  ])("hexToRgb(%j) is %j", (color, expected) => {
    expect(hexToRgb(color)).toEqual(expected);
  });
});
