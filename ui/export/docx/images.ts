// Pasted images: a data URL turned into an embedded picture at its natural proportions.
import { ImageRun } from "docx";
import { imageSize } from "image-size";

type PictureType = "png" | "jpg" | "gif" | "bmp";

const pictureTypes = new Set<string>(["png", "jpg", "gif", "bmp"]);
const isPictureType = (type: string | undefined): type is PictureType =>
  type !== undefined && pictureTypes.has(type);

/** Room on the page in CSS pixels (96 to the inch): 7.4 in by 9.3 in inside the margins. */
export const pictureBox = { width: 710, height: 892 };

function base64Bytes(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let at = 0; at < binary.length; at++) bytes[at] = binary.charCodeAt(at);
  return bytes;
}

/** Scales a picture down, never up, to fit the box, keeping its proportions. */
export function fitPicture(width: number, height: number, box = pictureBox) {
  const scale = Math.min(1, box.width / width, box.height / height);
  return {
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  };
}

/** The picture of a data URL, or null for one that is broken or of a kind Word cannot hold. */
export function pictureRun(source: string, alt: string): ImageRun | null {
  const parts = /^data:image\/[^;,]+((?:;[^;,]*)*),(.*)$/is.exec(source.trim());
  if (!parts || !/;base64$/i.test(parts[1])) return null;
  try {
    const data = base64Bytes(parts[2].replace(/\s+/g, ""));
    // The bytes, not the declared media type, tell what the picture is.
    const natural = imageSize(data);
    if (!isPictureType(natural.type) || !natural.width || !natural.height) return null;
    return new ImageRun({
      type: natural.type,
      data,
      transformation: fitPicture(natural.width, natural.height),
      altText: { name: alt || "Pasted image", description: alt, title: alt },
    });
  } catch {
    return null;
  }
}
