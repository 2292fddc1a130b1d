import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { damagedPdf, textPdf, writeEncryptedPdf } from "./fixtures/pdfs.mjs";
import { openApp, readStoredState, stateFileOf, temporaryHome, waitUntil } from "./webdriver.mjs";

const uploadsOf = (home) => join(home, "Library/Application Support/tessivar/uploads");
const probeScript = join(import.meta.dirname, "fixtures/pageProbe.js");

// The text of the page's own style sheets.
const styleText = `[...document.styleSheets].map((sheet) => {
    try { return [...sheet.cssRules].map((rule) => rule.cssText).join(""); } catch { return ""; }
  }).join("")`;

// Whether the viewer chunk has been loaded: its loader adds the chunk's module preload and styles.
const viewerLoaded = `document.querySelector('link[href*="/assets/PdfDocumentView-"]') !== null`;

/** What the documents section and the side PDF panel show. */
const view = (app) =>
  app.run(`
    const panel = [...document.querySelectorAll("section")].find((s) => s.textContent.startsWith("Your PDF"));
    const entries = [...document.querySelectorAll("aside.tessivar-left-panel button[title]")];
    return {
      listed: entries.map((e) => [e.title, e.querySelector("div").textContent, e.className.includes("border-[#4a7af5]")]),
      panel: Boolean(panel),
      reading: Boolean(panel && panel.textContent.includes("Reading PDF from disk…")),
      error: panel?.querySelector(".bg-rose-50")?.textContent ?? null,
      slots: panel ? panel.querySelectorAll("[data-page-slot]").length : 0,
      drawn: panel ? [...panel.querySelectorAll("canvas.react-pdf__Page__canvas")]
        .filter((c) => c.width > 0 && c.style.visibility !== "hidden")
        .map((c) => Number(c.closest("[data-page-slot]").dataset.pageSlot)) : [],
      reads: [...window.__probe.reads],
    };`);

const waitForView = async (app, check, what, timeoutMs = 20000) => {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const seen = await view(app);
    if (check(seen)) return seen;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(seen)}`);
    await new Promise((done) => setTimeout(done, 100));
  }
};

const click = (app, text) =>
  app.run(
    `const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === ${JSON.stringify(text)} || b.title === ${JSON.stringify(text)});
     button.click();
     return null;`,
  );

// The system's default application for Word files, in the session's home, records what it opens.
function installRecordingOpener(home) {
  const applications = join(home, ".local/share/applications");
  mkdirSync(applications, { recursive: true });
  mkdirSync(join(home, ".config"), { recursive: true });
  const record = join(home, "opened.txt");
  const types = [
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/msword",
  ];
  writeFileSync(
    join(applications, "record-open.desktop"),
    `[Desktop Entry]\nType=Application\nName=Record\nExec=/bin/sh -c 'printf "%%s" "$1" > ${record}' sh %f\nMimeType=${types.join(";")};\n`,
  );
  writeFileSync(
    join(home, ".config/mimeapps.list"),
    `[Default Applications]\n${types.map((t) => `${t}=record-open.desktop`).join("\n")}\n`,
  );
  return record;
}

describe("importing documents and reading a PDF beside the note", () => {
  let app;
  let home;
  let record;
  let folder;
  let answerFile;
  let dialogLog;
  const pick = (name, bytes) => {
    const path = join(folder, name);
    if (bytes !== undefined) writeFileSync(path, bytes);
    writeFileSync(answerFile, JSON.stringify(path));
    return path;
  };
  const messages = () =>
    existsSync(dialogLog)
      ? readFileSync(dialogLog, "utf8")
          .trim()
          .split("\n")
          .map((line) => JSON.parse(line))
          .filter((entry) => entry.operation === "message")
          .map((entry) => entry.args.message)
      : [];
  const importPicked = async (name, bytes) => {
    pick(name, bytes);
    await click(app, "Import PDF / DOCX");
  };

  before(async () => {
    folder = mkdtempSync(join(tmpdir(), "tessivar-picked-"));
    answerFile = join(folder, "answer.json");
    dialogLog = join(folder, "dialogs.jsonl");
    writeFileSync(answerFile, "null");
    home = temporaryHome();
    record = installRecordingOpener(home.home);
    app = await openApp(home.home, {
      args: [
        "--dialog-answer-file",
        `open=${answerFile}`,
        "--dialog-log",
        dialogLog,
        "--script",
        probeScript,
      ],
    });
  });
  after(async () => {
    await app.close();
    home.remove();
    rmSync(folder, { recursive: true, force: true });
  });

  test("an empty workspace lists nothing, and the viewer is not part of the start", async () => {
    assert.deepEqual((await view(app)).listed, []);
    assert.ok(
      await app.run(`return document.body.textContent.includes("No documents uploaded yet.")`),
    );
    const loaded = await app.run(`
      return { viewer: ${viewerLoaded},
               layerStyles: ${styleText}.includes("--react-pdf-annotation-layer") };`);
    assert.deepEqual(loaded, { viewer: false, layerStyles: false });
  });

  test("a PDF import lists it, opens the panel and draws every page", async () => {
    await importPicked("Brief.PDF", textPdf(3, { link: "https://example.com/judgment" }));
    const seen = await waitForView(app, (v) => v.drawn.length === 3, "three drawn pages");
    assert.equal(seen.listed.length, 1);
    assert.deepEqual(seen.listed[0].slice(0, 2), ["Brief.PDF", "P"]);
    assert.equal(seen.listed[0][2], true);
    assert.deepEqual([seen.slots, seen.drawn, seen.error], [3, [1, 2, 3], null]);
    assert.ok(existsSync(join(uploadsOf(app.home), "Brief.PDF")));
    const layers = await app.run(`
      return [${styleText}.includes("--react-pdf-annotation-layer"), window.__probe.workers, ${viewerLoaded}];`);
    assert.equal(layers[0], true);
    assert.equal(layers[2], true);
    assert.equal(layers[1].length, 1);
    assert.match(layers[1][0], /^(app:\/\/localhost)?\/assets\/pdf\.worker\.min-[\w-]+\.mjs$/);
  });

  test("a link inside a drawn page leaves the window on the application", async () => {
    const href = await app.waitFor(`
      const link = document.querySelector(".annotationLayer a[href]");
      if (!link) return null;
      link.click();
      return link.href;`);
    assert.equal(href, "https://example.com/judgment");
    await new Promise((done) => setTimeout(done, 300));
    assert.equal(await app.url(), "app://localhost/index.html");
    assert.equal((await view(app)).panel, true);
  });

  test("a DOCX import becomes the only entry, closes the panel and opens in its application", async () => {
    await importPicked("memo.docx", "PK\u0003\u0004 not really a document");
    const seen = await waitForView(app, (v) => v.listed[0]?.[0] === "memo.docx", "the DOCX entry");
    assert.deepEqual(
      seen.listed.map((entry) => entry.slice(0, 3)),
      [["memo.docx", "D", true]],
    );
    assert.equal(seen.panel, false);
    await click(app, "memo.docx");
    const end = Date.now() + 10000;
    while (!existsSync(record) && Date.now() < end) await new Promise((d) => setTimeout(d, 100));
    assert.equal(readFileSync(record, "utf8"), join(uploadsOf(app.home), "memo.docx"));
  });

  test("an import whose source has vanished shows the command's message and records nothing", async () => {
    const before = (await view(app)).listed;
    writeFileSync(answerFile, JSON.stringify(join(folder, "gone.pdf")));
    await click(app, "Import PDF / DOCX");
    const end = Date.now() + 10000;
    while (!messages().includes("Source file does not exist") && Date.now() < end)
      await new Promise((d) => setTimeout(d, 100));
    assert.ok(messages().includes("Source file does not exist"), JSON.stringify(messages()));
    assert.deepEqual((await view(app)).listed, before);
    await new Promise((d) => setTimeout(d, 600));
    const stored = readStoredState(app.home);
    assert.deepEqual(
      stored.uploads.map((u) => u.name),
      ["memo.docx", "Brief.PDF"],
    );
  });

  test("bad files end in the panel's error box", async () => {
    const cases = [
      ["not-a-pdf.pdf", "PK\u0003\u0004 a zip archive", /^File is not a valid PDF\.$/],
      ["empty.pdf", "", /empty|zero bytes/i],
      ["cut.pdf", damagedPdf(), /^Invalid PDF structure\.$/],
    ];
    for (const [name, bytes, message] of cases) {
      await importPicked(name, bytes);
      const seen = await waitForView(
        app,
        (v) => v.listed[0]?.[0] === name && message.test(v.error ?? ""),
        `the error for ${name}`,
      );
      assert.equal(seen.slots, 0, name);
    }
  });

  test("an encrypted PDF asks for its password; a cancelled prompt ends in a message", async () => {
    const encrypted = join(folder, "sealed.pdf");
    writeEncryptedPdf(encrypted, 2, "secret");
    pick("sealed.pdf");
    await click(app, "Import PDF / DOCX");
    assert.equal(await app.promptText(), "Enter the password to open this PDF file.");
    await app.dismissPrompt();
    const refused = await waitForView(app, (v) => v.error !== null, "the password message");
    assert.match(refused.error, /password/);

    await click(app, "Import PDF / DOCX");
    assert.equal(await app.promptText(), "Enter the password to open this PDF file.");
    await app.answerPrompt("wrong");
    assert.equal(await app.promptText(), "Invalid password. Please try again.");
    await app.answerPrompt("secret");
    const opened = await waitForView(app, (v) => v.drawn.length === 2, "the opened pages");
    assert.deepEqual([opened.slots, opened.error], [2, null]);
  });

  test("a large document keeps every page's place but holds canvases only near the view", async () => {
    await importPicked("dossier.pdf", textPdf(80));
    const first = await waitForView(app, (v) => v.slots === 80 && v.drawn.includes(1), "page 1");
    assert.ok(first.drawn.length < 10, `drawn at first: ${first.drawn}`);
    const places = () =>
      app.run(`return [...document.querySelectorAll("[data-page-slot]")].map((s) => s.offsetTop);`);
    const before = await places();
    await app.run(`
      const area = document.querySelector(".react-pdf__Document").parentElement;
      area.scrollTop = area.scrollHeight;
      return null;`);
    const last = await waitForView(
      app,
      (v) => v.drawn.includes(80) && !v.drawn.includes(1),
      "page 80 drawn and page 1 released",
    );
    assert.ok(last.drawn.length < 10, `drawn at the end: ${last.drawn}`);
    assert.deepEqual(await places(), before);
  });

  test("a page of another shape gets a place of its own height", async () => {
    await importPicked("mixed.pdf", textPdf(3, { landscape: [2] }));
    await waitForView(app, (v) => v.slots === 3 && v.drawn.includes(1), "page 1");
    const shapes = () =>
      app.run(`
        const width = document.querySelector('[data-page-slot="1"] canvas').getBoundingClientRect().width;
        const slots = [...document.querySelectorAll("[data-page-slot]")].map((s) => s.offsetHeight);
        return { width, slots };`);
    const expected = ({ width }) =>
      [842 / 595, 595 / 842, 842 / 595].map((r) => Math.floor(width * r));
    let seen;
    const placed = async () => {
      seen = await shapes();
      return JSON.stringify(seen.slots) === JSON.stringify(expected(seen));
    };
    await waitUntil(placed, 10000, "the pages' own heights").catch(() => undefined);
    assert.deepEqual(seen.slots, expected(seen));
  });

  test("every drawn page shows its text on its canvas", async () => {
    await importPicked("steps.pdf", textPdf(3));
    await waitForView(
      app,
      (v) => v.listed[0]?.[0] === "steps.pdf" && v.drawn.length === 3,
      "three drawn pages",
    );
    // Drawn by the processor, as PDF.js's own viewer draws, and on the canvas the page shows. A
    // canvas counts as drawn once it has its size, which may come before its ink.
    let pages = [];
    await waitUntil(
      async () => {
        pages = await app.run(`
          return [...document.querySelectorAll("[data-page-slot] canvas")].map((canvas) => {
            const context = canvas.getContext("2d");
            const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
            let dark = 0;
            for (let at = 0; at < data.length; at += 4) if (data[at] < 128) dark += 1;
            return [context.getContextAttributes().willReadFrequently, dark];
          });`);
        return pages.length === 3 && pages.every(([, dark]) => dark > 100);
      },
      10000,
      () => `dark pixels per page: ${pages.map(([, dark]) => dark)}`,
    );
    assert.deepEqual(
      pages.map(([processor]) => processor),
      [true, true, true],
    );
  });

  test("a read still under way when the selection moves on is dropped", async () => {
    // Two imports of a large file: the second is selected while the first one's read is answered.
    const race = textPdf(2, { padding: 8 * 1024 * 1024 });
    pick("race.pdf", race);
    const readsBefore = (await view(app)).reads.length;
    await app.run(`
      const button = [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Import PDF / DOCX");
      button.click();
      button.click();
      return null;`);
    const seen = await waitForView(
      app,
      (v) => v.listed[0]?.[0] === "race.pdf" && v.drawn.length === 2,
      "the second import's pages",
      60000,
    );
    // The shown read ran to its end; one begun for the first import was stopped or had ended,
    // with the stretch it had asked for ahead, and asked for nothing after its stop. The page asks
    // for the file 1 MiB at a time.
    const reads = seen.reads.slice(readsBefore);
    const stretches = Math.ceil(race.length / (1 << 20));
    assert.equal(reads.at(-1), "done");
    assert.ok(
      reads.every((read) => read !== "open"),
      String(reads),
    );
    assert.ok(reads.filter((read) => read === "stopped").length <= 2, String(reads));
    assert.ok(reads.length <= 2 * stretches, String(reads));
  });
});

describe("a stored PDF after a restart", () => {
  const storedState = (uploads) =>
    JSON.stringify({
      version: 3,
      notebooks: [{ id: "nb-default", name: "General" }],
      notes: [
        {
          id: "note-1",
          notebookId: "nb-default",
          title: "Case notes",
          bodyHtml: "<p>Reading the judgment.</p>",
          createdAt: "2025-01-01T00:00:00.000Z",
          updatedAt: "2025-01-01T00:00:00.000Z",
        },
      ],
      activeNotebookId: "nb-default",
      activeNoteId: "note-1",
      uploads,
      customLabels: [],
      builtinLabels: [],
      editorFontSize: 16,
    });
  const upload = (id, path, uploadedAt) => ({ id, name: path.split("/").pop(), path, uploadedAt });

  const restart = async (place) => {
    const home = temporaryHome();
    const uploads = uploadsOf(home.home);
    mkdirSync(uploads, { recursive: true });
    writeFileSync(stateFileOf(home.home), storedState(place(home.home, uploads)));
    const app = await openApp(home.home, { args: ["--script", probeScript] });
    return {
      ...app,
      close: async () => {
        await app.close();
        home.remove();
      },
    };
  };

  test("is read in the background; the toolbar and the entry show it without a new read", async () => {
    const app = await restart((home, uploads) => {
      writeFileSync(join(uploads, "kept.pdf"), textPdf(2));
      return [
        upload("up-old", join(uploads, "kept.pdf"), "2025-01-01T00:00:00.000Z"),
        upload("up-new", join(uploads, "kept.pdf"), "2025-02-01T00:00:00.000Z"),
      ];
    });
    try {
      const closed = await waitForView(app, (v) => v.reads[0] === "done", "the background read");
      assert.equal(closed.panel, false);
      assert.deepEqual(
        closed.listed.map((e) => e[2]),
        [true],
      );
      await click(app, "Show imported PDF beside note");
      const shown = await waitForView(app, (v) => v.drawn.length === 2, "the stored pages");
      assert.deepEqual(shown.reads, ["done"]);
      await click(app, "Hide side PDF");
      assert.equal((await waitForView(app, (v) => !v.panel, "the hidden panel")).panel, false);
      await click(app, "kept.pdf");
      const again = await waitForView(app, (v) => v.drawn.length === 2, "the pages again");
      assert.deepEqual(again.reads, ["done"]);
      await click(app, "Hide");
      await waitForView(app, (v) => !v.panel, "the panel hidden by its own button");
      assert.ok(
        await app.run(
          `return [...document.querySelectorAll("button")].some((b) => b.title === "Show imported PDF beside note")`,
        ),
      );
    } finally {
      await app.close();
    }
  });

  test("a vanished file or one outside the uploads folder ends in the command's message", async () => {
    for (const [message, place] of [
      ["PDF file not found", (home, uploads) => join(uploads, "deleted.pdf")],
      [
        "PDF must be inside Tessivar uploads",
        (home) => {
          writeFileSync(join(home, "outside.pdf"), textPdf(1));
          return join(home, "outside.pdf");
        },
      ],
    ]) {
      const app = await restart((home, uploads) => [
        upload("up-1", place(home, uploads), "2025-01-01T00:00:00.000Z"),
      ]);
      try {
        await waitForView(app, (v) => v.listed.length === 1, "the entry");
        await click(app, (await view(app)).listed[0][0]);
        const seen = await waitForView(app, (v) => v.error !== null, message);
        assert.equal(seen.error, message);
      } finally {
        await app.close();
      }
    }
  });
});
