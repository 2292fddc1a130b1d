import { afterEach, describe, expect, test, vi } from "vitest";
import {
  researchPanelWidthAt,
  researchPanelWidthWithin,
} from "../../../ui/app/researchPanelGeometry";
import {
  pdfPageWidthFor,
  sidePdfWidthAt,
  sidePdfWidthWithin,
} from "../../../ui/documents/sidePdfGeometry";
import { notPdfMessage, readStoredPdf, stretchSize } from "../../../ui/documents/storedPdf";

describe("dragging the side PDF panel's handle", () => {
  test.each([
    // window, research panel (null: closed), pointer x, width
    [1400, null, 300, 860],
    [1400, null, 1200, 280],
    [1400, null, 800, 598],
    [1400, null, 0, 860],
    [1000, null, 0, 718],
    [800, 420, 0, 280],
    [1000, 420, 0, 298],
    [800, 420, 100, 280],
    [800, 420, 700, 280],
  ])("window %i, research panel %o, pointer at %i: %i px", (window, research, x, width) => {
    expect(sidePdfWidthAt(window, x, research)).toBe(width);
  });
});

describe("a panel's width when its bound changes", () => {
  test.each([
    // window, research panel (null: hidden), kept width, shown width
    [1400, null, 860, 860],
    [1400, 420, 860, 698],
    [1400, 920, 860, 280],
    [800, 420, 460, 280],
    [600, null, 460, 340],
    [1400, 420, 300, 300],
    [1400, 420, 200, 280],
  ])(
    "side PDF: window %i, research panel %o, %i px shows %i px",
    (window, research, kept, shown) => {
      expect(sidePdfWidthWithin(window, research, kept)).toBe(shown);
    },
  );

  test.each([
    // window, kept width, side PDF panel (null: hidden), shown width
    [1400, 920, null, 920],
    [900, 920, null, 640],
    [500, 920, null, 320],
    [1400, 300, null, 300],
    [1400, 100, null, 280],
    [1400, 920, 280, 838],
    [1400, 920, 698, 420],
    [1400, 420, 860, 280],
  ])("research panel: window %i, %i px beside %o shows %i px", (window, kept, sidePdf, shown) => {
    expect(researchPanelWidthWithin(window, kept, sidePdf)).toBe(shown);
  });

  test("a drag lands inside the same bounds", () => {
    expect(researchPanelWidthAt(1400, 0, null)).toBe(920);
    expect(researchPanelWidthAt(500, 0, null)).toBe(320);
    expect(researchPanelWidthAt(1400, 1400, null)).toBe(280);
    expect(researchPanelWidthAt(1400, 0, 698)).toBe(420);
  });

  test("side by side, the two panels leave the sidebar and the note their 282 px", () => {
    const squeezed: unknown[] = [];
    for (const window of [900, 1000, 1400, 1920])
      for (const research of [280, 600, 920])
        for (const pdf of [280, 600, 860]) {
          // As the page lays them out: the research panel leaves the PDF panel its narrowest width.
          const researchShown = researchPanelWidthWithin(window, research, 280);
          const pdfShown = sidePdfWidthWithin(window, researchShown, pdf);
          // Each dragged to its widest beside the other's present width.
          const researchDragged = researchPanelWidthAt(window, 0, pdfShown);
          const pdfDragged = sidePdfWidthAt(window, 0, researchShown);
          for (const [a, b] of [
            [researchShown, pdfShown],
            [researchDragged, pdfShown],
            [researchShown, pdfDragged],
          ])
            if (window - a - b < 282) squeezed.push({ window, research, pdf, a, b });
        }
    expect(squeezed).toEqual([]);
  });
});

describe("page width from the document view's content box", () => {
  test.each([
    [460, 460],
    [460.9, 460],
    [150, 200],
  ])("content %d px: pages %i px", (content, page) => {
    expect(pdfPageWidthFor(content)).toBe(page);
  });
});

describe("reading a stored PDF as far as its header", () => {
  // The shell's answer in the given pieces; `cancelled` tells whether the page stopped reading.
  const answering = (pieces: string[]) => {
    const state = { cancelled: false };
    const body = new ReadableStream<Uint8Array>({
      pull(controller) {
        const piece = pieces.shift();
        if (piece === undefined) controller.close();
        else controller.enqueue(new TextEncoder().encode(piece));
      },
      cancel() {
        state.cancelled = true;
      },
    });
    window.__SHELL__ = {};
    window.__SHELL_BRIDGE__ = {
      invokeStream: async () => ({ length: null, body }),
    } as unknown as typeof window.__SHELL_BRIDGE__;
    return state;
  };
  afterEach(() => {
    delete window.__SHELL__;
    delete window.__SHELL_BRIDGE__;
  });
  const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

  test.each([["PK\u0003\u0004 a docx"], ["%pdf-1.4"], ["%P", "Df-1.4"]])(
    "refuses five or more bytes that do not begin with the header, and stops reading: %s",
    async (...pieces) => {
      const stream = answering([...pieces, "more to come"]);
      await expect(readStoredPdf("/u/a.pdf")).rejects.toThrow(notPdfMessage);
      expect(stream.cancelled).toBe(true);
    },
  );

  // Everything a viewer is handed, once the read has ended.
  const followed = (bytes: Awaited<ReturnType<typeof readStoredPdf>>) =>
    new Promise<string[]>((done, fail) => {
      const pieces: string[] = [];
      bytes.follow(
        (piece) => pieces.push(text(piece)),
        (error) => (error === undefined ? done(pieces) : fail(error)),
      );
    });

  test.each([
    [["%PDF-1.4\n", "rest"], ["%PDF-1.4\nrest"]],
    [["%P", "DF", "-1.4"], ["%PDF-1.4"]],
    [["%PD"], ["%PD"]],
    [[], []],
  ])("passes %j, handed on as %j, to every viewer", async (pieces, handed) => {
    answering([...pieces]);
    const bytes = await readStoredPdf("/u/a.pdf");
    expect(await followed(bytes)).toEqual(handed);
    expect(await followed(bytes)).toEqual(handed);
  });
});

describe("reading a stored PDF stretch after stretch", () => {
  // A stored file the shell answers in stretches, each in chunks of 100 KiB, with its length
  // unless `unsized`; `failAt` rejects the call for that offset, `holdAt` keeps that stretch open
  // until released. `cancelled` lists the offsets of the stretches the page stopped reading.
  const storedFile = (size: number, { failAt = -1, holdAt = -1, unsized = false } = {}) => {
    const file = new Uint8Array(size).map((_, at) => (at * 7919) >> 3);
    file.set(new TextEncoder().encode("%PDF-"));
    const asked: number[] = [];
    const cancelled: number[] = [];
    let release = () => {};
    window.__SHELL__ = {};
    window.__SHELL_BRIDGE__ = {
      invokeStream: async (_name: string, args: { offset: number; length: number }) => {
        asked.push(args.offset);
        if (args.offset === failAt) throw "PDF file not found";
        const stretch = file.subarray(args.offset, args.offset + args.length);
        let at = 0;
        const held = new Promise<void>((done) => {
          if (args.offset === holdAt) release = done;
        });
        const body = new ReadableStream<Uint8Array>({
          async pull(controller) {
            if (at >= stretch.length) return controller.close();
            if (args.offset === holdAt && at > 0) await held;
            controller.enqueue(stretch.slice(at, (at += 100 * 1024)));
          },
          cancel: () => void cancelled.push(args.offset),
        });
        return { length: unsized ? null : stretch.length, body };
      },
    } as unknown as typeof window.__SHELL_BRIDGE__;
    return { file, asked, cancelled, release: () => release() };
  };
  afterEach(() => {
    delete window.__SHELL__;
    delete window.__SHELL_BRIDGE__;
  });
  const followed = (bytes: Awaited<ReturnType<typeof readStoredPdf>>) =>
    new Promise<Uint8Array[]>((done, fail) => {
      const pieces: Uint8Array[] = [];
      bytes.follow(
        (piece) => pieces.push(piece),
        (error) => (error === undefined ? done(pieces) : fail(error)),
      );
    });
  const joinedBytes = (pieces: Uint8Array[]) => {
    const whole = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
    pieces.reduce((at, piece) => (whole.set(piece, at), at + piece.length), 0);
    return whole;
  };

  test.each([
    ["ends inside a stretch", 2 * stretchSize + 5, [0, 1, 2]],
    ["ends with a stretch", 2 * stretchSize, [0, 1, 2]],
    ["fits one stretch", stretchSize - 1, [0]],
  ])("a file that %s is asked for up to its end and handed on whole", async (_, size, asked) => {
    for (const unsized of [false, true]) {
      const stored = storedFile(size, { unsized });
      const handed = await followed(await readStoredPdf("/u/a.pdf"));
      expect(stored.asked).toEqual(asked.map((index) => index * stretchSize));
      expect(handed.slice(0, -1).every((piece) => piece.length === 1 << 20)).toBe(true);
      expect(Buffer.from(joinedBytes(handed)).equals(Buffer.from(stored.file))).toBe(true);
    }
  });

  test("a stretch the shell refuses ends the read with its text", async () => {
    storedFile(2 * stretchSize + 5, { failAt: stretchSize });
    await expect(followed(await readStoredPdf("/u/a.pdf"))).rejects.toBe("PDF file not found");
  });

  test("the stretch after a whole one is asked for while that one still comes, and no further", async () => {
    const stored = storedFile(4 * stretchSize + 5, { holdAt: stretchSize });
    const handed = readStoredPdf("/u/a.pdf").then(followed);
    await vi.waitFor(() => expect(stored.asked).toEqual([0, 1, 2].map((i) => i * stretchSize)));
    await new Promise((done) => setTimeout(done, 20));
    expect(stored.asked).toEqual([0, 1, 2].map((i) => i * stretchSize));
    stored.release();
    expect(Buffer.from(joinedBytes(await handed)).equals(Buffer.from(stored.file))).toBe(true);
  });

  test("a stopped read stops the stretch asked ahead, asks for no further one and hands nothing on", async () => {
    const stored = storedFile(4 * stretchSize, { holdAt: stretchSize });
    const bytes = await readStoredPdf("/u/a.pdf");
    let ended = false;
    bytes.follow(
      () => undefined,
      () => (ended = true),
    );
    await vi.waitFor(() => expect(stored.asked).toEqual([0, 1, 2].map((i) => i * stretchSize)));
    bytes.stop();
    stored.release();
    await new Promise((done) => setTimeout(done, 20));
    expect(stored.asked).toEqual([0, 1, 2].map((i) => i * stretchSize));
    expect(stored.cancelled.sort()).toEqual([1, 2].map((i) => i * stretchSize));
    expect(ended).toBe(false);
  });
});
