// Standard Base64 text to bytes.

type Base64Decoder = (text: string) => Uint8Array<ArrayBuffer>;

// The engine's own decoder, where it has one.
const nativeDecoder = (Uint8Array as unknown as { fromBase64?: Base64Decoder }).fromBase64;

function decodeWithAtob(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let at = 0; at < binary.length; at += 1) bytes[at] = binary.charCodeAt(at);
  return bytes;
}

/**
 * The bytes of a Base64 text. Uses the engine's native decoder when there is one; text that it
 * refuses is decoded with atob, so invalid text throws atob's error either way.
 */
export function decodeBase64(text: string, native = nativeDecoder): Uint8Array<ArrayBuffer> {
  if (native) {
    try {
      return native.call(Uint8Array, text);
    } catch {
      // atob's verdict and error stand
    }
  }
  return decodeWithAtob(text);
}
