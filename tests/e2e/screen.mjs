// What the X server shows: the whole screen or one window read with xwd, for checks that the
// window drew.
import { execFileSync } from "node:child_process";

/**
 * Reads the screen, or the X window of that id, into { width, height, pixel(x, y) -> [r, g, b] };
 * 24- or 32-bit TrueColor.
 */
export function captureScreen(windowId) {
  const what = windowId === undefined ? ["-root"] : ["-id", windowId];
  const dump = execFileSync("xwd", [...what, "-silent"], { maxBuffer: 64 * 1024 * 1024 });
  const field = (index) => dump.readUInt32BE(index * 4);
  const [headerSize, width, height, byteOrder, bitsPerPixel, bytesPerLine, colours] = [
    0, 4, 5, 7, 11, 12, 19,
  ].map(field);
  const masks = [14, 15, 16].map(field);
  const bytes = bitsPerPixel / 8;
  if (bytes !== 3 && bytes !== 4) throw new Error(`xwd gave ${bitsPerPixel} bits per pixel`);
  const start = headerSize + colours * 12;
  const shifts = masks.map((mask) => Math.log2(mask & -mask));
  const pixel = (x, y) => {
    const at = start + y * bytesPerLine + x * bytes;
    const value = byteOrder === 0 ? dump.readUIntLE(at, bytes) : dump.readUIntBE(at, bytes);
    return masks.map((mask, i) => ((value & mask) >>> 0) >>> shifts[i]);
  };
  return { width, height, pixel };
}

/** How many pixels of the screen have the colour, within a small tolerance per channel. */
export function countColour(screen, colour, tolerance = 8) {
  let count = 0;
  for (let y = 0; y < screen.height; y += 1)
    for (let x = 0; x < screen.width; x += 1) {
      const [r, g, b] = screen.pixel(x, y);
      if (
        Math.abs(r - colour[0]) <= tolerance &&
        Math.abs(g - colour[1]) <= tolerance &&
        Math.abs(b - colour[2]) <= tolerance
      )
        count += 1;
    }
  return count;
}
