// Pasted images: a data URL turned into an embedded picture at its natural proportions.
import { ImageRun } from "docx";
import { unzipSync, zipSync, type Zippable } from "fflate";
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

/** The picture's bytes and its natural size, or null when broken or of a kind Word cannot hold. */
function readPicture(source: string) {
  const parts = /^data:image\/[^;,]+((?:;[^;,]*)*),(.*)$/is.exec(source.trim());
  if (!parts || !/;base64$/i.test(parts[1])) return null;
  try {
    const data = base64Bytes(parts[2].replace(/\s+/g, ""));
    // The bytes, not the declared media type, tell what the picture is.
    const { type, width, height } = imageSize(data);
    return isPictureType(type) && width && height ? { data, type, width, height } : null;
  } catch {
    return null;
  }
}

/**
 * The pictures of one document. The writer first gets a short stand-in for each picture, which
 * it names and places; the real bytes go into the finished package stored as they are, since
 * they are compressed already and hashing and deflating megabytes would dominate the export.
 */
export class PictureStore {
  private readonly pictures = new Map<string, Uint8Array>();

  /** The picture of a data URL, or null for one that is broken or of a kind Word cannot hold. */
  run(source: string, alt: string): ImageRun | null {
    const picture = readPicture(source);
    if (!picture) return null;
    const standIn = `tessivar-picture-${this.pictures.size}`;
    this.pictures.set(standIn, picture.data);
    return new ImageRun({
      type: picture.type,
      data: new TextEncoder().encode(standIn),
      transformation: fitPicture(picture.width, picture.height),
      altText: { name: alt || "Pasted image", description: alt, title: alt },
    });
  }

  /** The package with each stand-in replaced by its picture, in the writer's order of parts. */
  restore(docx: Uint8Array): Uint8Array {
    if (this.pictures.size === 0) return docx;
    const parts: Zippable = {};
    for (const [path, data] of Object.entries(unzipSync(docx))) {
      const picture = path.startsWith("word/media/")
        ? this.pictures.get(new TextDecoder().decode(data))
        : undefined;
      parts[path] = picture ? [picture, { level: 0 }] : data;
    }
    return zipSync(parts);
  }
}
