// Reading a stored PDF through the shell as bytes that keep coming while the viewer takes them.
import { invokeCommandForStream } from "../shell/core";

export const notPdfMessage = "File is not a valid PDF.";
export const outsideShellPdfMessage = "Local PDF preview runs in the TessiVar Orvel desktop app.";

const pdfHeader = "%PDF-";
/** The bytes are kept, and handed on, in pieces of this size: each copy of one is short. */
const pieceSize = 1 << 20;
/**
 * Each call reads this stretch of the file. The next is asked for as soon as a whole stretch's
 * answer starts, so the shell reads it while this one still comes, and no more than two stretches'
 * messages are ever waiting in the page's process, so its thread takes them in short turns.
 */
export const stretchSize = 1 << 20;

/** A stored file's bytes, kept in pieces as they arrive, for any number of viewers in turn. */
export interface StoredPdfBytes {
  /**
   * Once the read has ended, hands a copy of each piece, in order, a few at a time, then calls
   * `onEnd` (with the error of a read that broke off); answers a function that stops it.
   */
  follow(onPiece: (piece: Uint8Array) => void, onEnd: (error?: unknown) => void): () => void;
  /** Stops the read. */
  stop(): void;
}

/** True for five or more bytes that begin with the PDF header, and for any fewer bytes. */
export function hasPdfHeader(bytes: Uint8Array): boolean {
  if (bytes.length < pdfHeader.length) return true;
  for (let at = 0; at < pdfHeader.length; at += 1)
    if (bytes[at] !== pdfHeader.charCodeAt(at)) return false;
  return true;
}

function joined(chunks: Uint8Array[], size: number): Uint8Array {
  if (chunks.length === 1) return chunks[0];
  const whole = new Uint8Array(size);
  chunks.reduce((at, chunk) => (whole.set(chunk, at), at + chunk.length), 0);
  return whole;
}

interface Stretch {
  reader: ReadableStreamDefaultReader<Uint8Array>;
  /** The stretch's length, when the shell gave it before the bytes. */
  length: number | null;
}

/** One stretch of the file from `index` stretches in, as it comes. */
async function askStretch(path: string, index: number): Promise<Stretch> {
  const { body, length } = await invokeCommandForStream("read_local_pdf_bytes", {
    path,
    offset: index * stretchSize,
    length: stretchSize,
  });
  return { reader: body.getReader(), length };
}

/** The stretch after `stretch`, asked for now when `stretch` is known to be whole, else null. */
function askedAhead(path: string, index: number, stretch: Stretch) {
  if (stretch.length !== stretchSize) return null;
  const next = askStretch(path, index + 1);
  // Its failure is met when the read comes to it, not before.
  next.catch(() => undefined);
  return next;
}

const cancelled = (reader: ReadableStreamDefaultReader<Uint8Array>) =>
  void reader.cancel().catch(() => undefined);

/**
 * The chunks of a read as they come, stretch after stretch until one is shorter than asked; they
 * are copied into pieces only as a follower takes them, so the read itself touches no new memory.
 * Followers are handed them only once the read has ended: a viewer that parses while the bytes
 * still come holds the page's thread many times longer.
 */
function keptChunks(path: string, first: Stretch) {
  const chunks: Uint8Array[] = [];
  const waiting = new Set<() => void>();
  let size = 0;
  let end: { error?: unknown } | null = null;
  let reading = first.reader;
  let ahead: Promise<Stretch> | null = null;
  let stopped = false;

  const add = (chunk: Uint8Array) => {
    chunks.push(chunk);
    size += chunk.length;
  };
  const finish = (error?: unknown) => {
    if (end) return;
    end = error === undefined ? {} : { error };
    [...waiting].forEach((wake) => wake());
  };
  const dropAhead = () => {
    void ahead?.then(
      ({ reader }) => cancelled(reader),
      () => undefined,
    );
    ahead = null;
  };
  // `taken`: what the first stretch has already given. A read stopped by the page ends for no
  // follower: what it kept is not the file.
  const pump = async (taken: number) => {
    try {
      for (let index = 0, stretch = first; ; index += 1) {
        if (index > 0) {
          stretch = await (ahead ?? askStretch(path, index));
          reading = stretch.reader;
          if (stopped) return cancelled(reading);
        }
        ahead = askedAhead(path, index, stretch);
        for (let chunk = await reading.read(); !chunk.done; chunk = await reading.read()) {
          add(chunk.value);
          taken += chunk.value.length;
        }
        if (stopped) return;
        if (taken < stretchSize) return (dropAhead(), finish());
        taken = 0;
      }
    } catch (error) {
      dropAhead();
      if (!stopped) finish(error);
    }
  };
  const stop = () => {
    stopped = true;
    cancelled(reading);
    dropAhead();
  };

  const follow: StoredPdfBytes["follow"] = (onPiece, onEnd) => {
    let handed = 0;
    let chunk = 0;
    let within = 0;
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const nextPiece = () => {
      const piece = new Uint8Array(Math.min(pieceSize, size - handed));
      for (let filled = 0; filled < piece.length; ) {
        const from = chunks[chunk];
        const taken = Math.min(piece.length - filled, from.length - within);
        piece.set(from.subarray(within, within + taken), filled);
        filled += taken;
        within += taken;
        if (within === from.length) {
          chunk += 1;
          within = 0;
        }
      }
      handed += piece.length;
      return piece;
    };
    const deliver = () => {
      timer = undefined;
      waiting.delete(deliver);
      if (stopped) return;
      if (!end) return void waiting.add(deliver);
      for (let given = 0; given < 4 && handed < size; given += 1) onPiece(nextPiece());
      if (handed < size) timer = setTimeout(deliver, 0);
      else onEnd(end.error);
    };
    deliver();
    return () => {
      stopped = true;
      waiting.delete(deliver);
      clearTimeout(timer);
    };
  };
  return { add, pump, follow, stop };
}

/**
 * The stored file under the same checks as `read_local_pdf_base64`, its bytes answered as they
 * are and read on in pieces; refuses a file that is not a PDF.
 */
export async function readStoredPdf(path: string): Promise<StoredPdfBytes> {
  const first = await askStretch(path, 0);
  const chunks: Uint8Array[] = [];
  let size = 0;
  while (size < pdfHeader.length) {
    const { value, done } = await first.reader.read();
    if (done) break;
    chunks.push(value);
    size += value.length;
  }
  const head = joined(chunks, size);
  if (!hasPdfHeader(head)) {
    await first.reader.cancel().catch(() => undefined);
    throw new Error(notPdfMessage);
  }
  const kept = keptChunks(path, first);
  kept.add(head);
  void kept.pump(size);
  return { follow: kept.follow, stop: kept.stop };
}
