import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { archiveWorkspace, seededHome } from "./seed.mjs";
import { buildDir, readStoredState, sleep, startSession, waitForStored } from "./webdriver.mjs";

// 10,000 notes, shown in the list from 9999 down.
const count = 10000;
const archive = () =>
  archiveWorkspace(count, {
    bodyOf: (i) => `<p>Body of note ${i}.</p>`,
    activeNoteId: "note-5000",
  });

const list = ".tessivar-left-panel .max-h-\\[35vh\\]";
// The entries drawn: their titles, and the title drawn under the list's top edge.
const drawn = (app) =>
  app.run(
    `const list = document.querySelector(arguments[0]);
    const entries = list.querySelectorAll(":scope > div");
    const box = list.getBoundingClientRect();
    const under = (y) => document.elementFromPoint(box.left + 40, y)?.closest(arguments[0] + " > div")
      ?.querySelector("span").textContent;
    return {
      titles: [...entries].map((entry) => entry.querySelector("span").textContent),
      top: under(box.top + 10),
      middle: under(box.top + list.clientHeight / 2),
      scrollTop: list.scrollTop,
      scrollHeight: list.scrollHeight,
      pitch: entries[1].offsetTop - entries[0].offsetTop,
    };`,
    list,
  );
/** The title that belongs under the list's top edge at the scroll position `drawn` found. */
const topTitle = ({ scrollTop, pitch }) =>
  `Note ${count - 1 - Math.floor((scrollTop + 10) / pitch)}`;
const titleField = 'input[placeholder="Note title"]';
const shownTitle = (app) => app.run(`return document.querySelector('${titleField}').value`);

/** Opens the note at `row` of the list scrolled to its top, then puts the caret in its body. */
async function openFromTop(app, row) {
  await app.run(`document.querySelector(arguments[0]).scrollTop = 0; return null;`, list);
  await sleep(200);
  const { titles } = await drawn(app);
  await app.pressAndRelease(`${list} > div:nth-of-type(${row + 1}) button`);
  const opened = titles[row];
  await app.waitFor(
    `return document.querySelector('${titleField}').value === ${JSON.stringify(opened)}`,
  );
  await app.pressAndRelease(".editor-area p");
  await app.waitFor("return document.activeElement?.classList.contains('editor-area')");
  return { titles, opened };
}

/** Waits until the list's first entry is that of `title`, and the frame after. */
async function atTop(app, title) {
  await app.waitFor(
    `return document.querySelector(${JSON.stringify(list)}).querySelector(":scope > div span").textContent === ${JSON.stringify(title)}`,
  );
  await sleep(200);
}

const probe = join(buildDir, "tests/benchmarks/x_probe");
const xdotool = (...args) => execFileSync("xdotool", args.map(String));

/** For each frame the screen area showed while `act` ran, the share of its pixels that are magenta. */
async function magentaFrames(area, act) {
  const watcher = spawn(
    probe,
    ["frames", area.x, area.y, area.width, area.height, 60000].map(String),
  );
  let seen = "";
  watcher.stdout.on("data", (chunk) => (seen += chunk));
  try {
    await sleep(300);
    await act();
    await sleep(500);
  } finally {
    watcher.kill();
    await once(watcher, "exit");
  }
  const pixels = area.width * area.height;
  return seen
    .trim()
    .split("\n")
    .map((line) => Number(line.split(" ")[2]) / pixels);
}

describe("a list of 10,000 notes in the real window", () => {
  let home;
  let app;
  before(async () => {
    home = seededHome(archive());
    app = await startSession({ home: home.home });
    await app.navigate();
    await app.waitFor(
      "return document.querySelector('.editor-area')?.textContent === 'Body of note 5000.'",
      60000,
    );
  });
  after(async () => {
    await app.close();
    home.remove();
  });

  test("draws the entries in and near its view, newest first, at their places in the whole list", async () => {
    // The open note in the middle of the view at start.
    const start = await drawn(app);
    assert.ok(start.titles.length < 80, `${start.titles.length} entries drawn`);
    assert.equal(start.middle, "Note 5000");
    assert.equal(start.top, topTitle(start));
    assert.equal(start.scrollHeight, count * start.pitch - 2);
    // The scroll bar dragged to the end, then the wheel turned back up.
    await app.run(
      `const list = document.querySelector(arguments[0]);
      list.scrollTop = list.scrollHeight; return null;`,
      list,
    );
    await app.waitFor(
      `return document.querySelector(${JSON.stringify(list)}).querySelector(":scope > div:last-of-type span").textContent === "Note 0"`,
    );
    await app.pressAndRelease(`${list} > div:last-of-type`);
    await app.waitFor(`return document.querySelector('${titleField}').value === "Note 0"`);
    const atEnd = await drawn(app);
    execFileSync("xdotool", ["click", "--repeat", "5", "--delay", "30", "4"]);
    await sleep(300);
    const wheeled = await drawn(app);
    assert.ok(wheeled.scrollTop < atEnd.scrollTop - 100, "the wheel scrolls the list");
    assert.equal(wheeled.top, topTitle(wheeled));
    assert.ok(wheeled.titles.includes(wheeled.top));
  });

  test("measures its entries again when their height changes, and fills a taller window's list", async () => {
    // Where the entries are, in fractions of a pixel, at the middle of the whole list.
    const placed = () =>
      app.run(
        `const list = document.querySelector(arguments[0]);
        const [a, b] = [...list.querySelectorAll(":scope > div")].slice(1, 3)
          .map((entry) => entry.getBoundingClientRect());
        const box = list.getBoundingClientRect();
        const at = (y) => document.elementFromPoint(box.left + 40, y)?.closest(arguments[0] + " > div");
        return {
          pitch: b.top - a.top,
          gap: b.top - a.bottom,
          scrollTop: list.scrollTop,
          scrollHeight: list.scrollHeight,
          top: at(box.top + 10)?.querySelector("span").textContent,
          bottomDrawn: Boolean(at(box.bottom - 5)),
        };`,
        list,
      );
    const middle = async () => {
      await app.run(
        `const list = document.querySelector(arguments[0]);
        list.scrollTop = list.scrollHeight / 2; return null;`,
        list,
      );
      await sleep(300);
      return placed();
    };
    const before = await middle();
    // A larger text size: the entries' paddings and gaps grow with it.
    await app.run(`document.documentElement.style.fontSize = "19px"; return null;`);
    const larger = await middle();
    assert.ok(larger.pitch > before.pitch + 1, `${before.pitch} then ${larger.pitch}`);
    assert.ok(Math.abs(larger.scrollHeight - (count * larger.pitch - larger.gap)) <= 1);
    const index = Math.floor((larger.scrollTop + 10) / larger.pitch);
    assert.equal(larger.top, `Note ${count - 1 - index}`);
    await app.run(`document.documentElement.style.fontSize = ""; return null;`);
    const rect = await app.windowRect();
    await app.setWindowRect({ ...rect, height: rect.height + 300 });
    try {
      const taller = await middle();
      assert.ok(taller.bottomDrawn, "an entry at the bottom of the taller list");
      assert.equal(
        taller.top,
        `Note ${count - 1 - Math.floor((taller.scrollTop + 10) / taller.pitch)}`,
      );
    } finally {
      await app.setWindowRect(rect);
    }
  });

  test("a press on another note while the body has focus opens that note", async () => {
    await app.run(
      `const list = document.querySelector(arguments[0]);
      list.scrollTop = 0; return null;`,
      list,
    );
    await app.waitFor(
      `return document.querySelector(${JSON.stringify(list)}).querySelector(":scope > div span").textContent === "Note 9999"`,
    );
    const open = await shownTitle(app);
    // Into the body of the open note, then on the first entry: the save on leaving the body moves
    // the open note to the top between the press and the release.
    await app.pressAndRelease(".editor-area p");
    await app.waitFor("return document.activeElement?.classList.contains('editor-area')");
    await app.pressAndRelease(`${list} > div:first-of-type button`, { holdMs: 150 });
    await app.waitFor(`return document.querySelector('${titleField}').value === "Note 9999"`);
    const { titles } = await drawn(app);
    assert.deepEqual(titles.slice(0, 2), [open, "Note 9999"]);
    // The keyboard still opens a note: the second entry's main button, then Enter.
    await app.run(`document.querySelector(${JSON.stringify(list)}).querySelectorAll(":scope > div")[2]
      .querySelector("button").focus(); return null;`);
    app.pressKeys("Return");
    await app.waitFor(`return document.querySelector('${titleField}').value === "Note 9998"`);
  });

  test("renames and deletes a note deep in the list", async () => {
    await app.run(
      `const list = document.querySelector(arguments[0]);
      list.scrollTop = list.scrollHeight / 2; return null;`,
      list,
    );
    await sleep(200);
    const middle = await drawn(app);
    await app.pressAndRelease(`${list} > div:nth-of-type(15) button`);
    const picked = middle.titles[14];
    await app.waitFor(
      `return document.querySelector('${titleField}').value === ${JSON.stringify(picked)}`,
    );
    await app.type(titleField, " renamed");
    await app.run(`document.querySelector(${JSON.stringify(list)}).scrollTop = 0; return null;`);
    await app.waitFor(
      `return document.querySelector(${JSON.stringify(list)}).querySelector(":scope > div span").textContent === ${JSON.stringify(`${picked} renamed`)}`,
    );
    // Delete the entry below it through its menu (pressed left of its middle, which the list's
    // scroll bar covers).
    const below = (await drawn(app)).titles[1];
    await app.pressAndRelease(`${list} > div:nth-of-type(2) button[aria-label="Note options"]`, {
      at: [0.2, 0.5],
    });
    await app.waitFor("return document.body.textContent.includes('Delete note')");
    await app.click("//button[normalize-space()='Delete note']");
    await app.click("//button[normalize-space()='Yes, delete']");
    await app.waitFor(`return document.querySelector(${JSON.stringify(list)}).querySelectorAll(":scope > div")[1]
      .querySelector("span").textContent !== ${JSON.stringify(below)}`);
    await waitForStored(home.home, (state) => state.notes.length === count - 1);
    const stored = readStoredState(home.home);
    assert.ok(!stored.notes.some((note) => note.title === below));
    assert.ok(stored.notes.some((note) => note.title === `${picked} renamed`));
  });

  test("the first key into a note opened from the list moves its entry to the top", async () => {
    const { titles, opened } = await openFromTop(app, 5);
    // Scrolled a little, which the move keeps.
    await app.run(`document.querySelector(arguments[0]).scrollTop = 20; return null;`, list);
    await sleep(200);
    app.typeKeys("k");
    await atTop(app, opened);
    const moved = await drawn(app);
    assert.deepEqual(
      moved.titles.slice(0, 12),
      [opened, ...titles.filter((title) => title !== opened)].slice(0, 12),
    );
    assert.equal(moved.scrollTop, 20);
    assert.ok(await app.run("return document.activeElement?.classList.contains('editor-area')"));
  });

  test("shows its entries in every frame of a scroll bar drag, a fast wheel, End, Home and Page Up", async () => {
    // The entries painted magenta: the magenta share of a frame of the list's view is the share
    // its entries cover (about 0.8, with their text, gaps and corners), none when it is blank.
    await app.run(
      `const style = document.createElement("style");
      style.id = "entries-marked";
      style.textContent = arguments[0] + " > div { background: #ff00ff !important; }";
      document.head.append(style);
      document.querySelector(arguments[0]).scrollTop = 0;
      return null;`,
      list,
    );
    await sleep(300);
    const [left, top] = await app.screenOrigin();
    const box = await app.run(
      `const list = document.querySelector(arguments[0]);
      const box = list.getBoundingClientRect();
      return { left: box.left, top: box.top, width: list.clientWidth, height: list.clientHeight };`,
      list,
    );
    // The view without the strip at its right that the scroll bar covers.
    const area = {
      x: Math.round(left + box.left + 4),
      y: Math.round(top + box.top + 2),
      width: Math.round(box.width - 40),
      height: Math.round(box.height - 4),
    };
    const scrollTop = () => app.run("return document.querySelector(arguments[0]).scrollTop", list);
    const scrolls = {
      async "scroll bar drag"() {
        // Over the list, so that the scroll bar shows, then its thumb down the whole track.
        const [x, y] = [Math.round(left + box.left + box.width - 4), Math.round(top + box.top + 6)];
        xdotool("mousemove", x - 40, y + 40);
        await sleep(100);
        xdotool("mousemove", x, y);
        await sleep(300);
        xdotool("mousedown", 1);
        for (let step = 1; step <= 60; step += 1) {
          xdotool("mousemove", x, y + step * 6);
          await sleep(16);
        }
        xdotool("mouseup", 1);
      },
      async "fast wheel"() {
        xdotool("mousemove", area.x + 20, area.y + 40);
        xdotool("click", "--repeat", 30, "--delay", 5, 4);
      },
      async Home() {
        await app.run(
          `document.querySelector(arguments[0]).querySelector(":scope > div button").focus(); return null;`,
          list,
        );
        app.pressKeys("Home");
      },
      async End() {
        app.pressKeys("End");
      },
      async "Page Up"() {
        for (let press = 0; press < 5; press += 1) {
          app.pressKeys("Prior");
          await sleep(50);
        }
      },
    };
    const seen = {};
    for (const [name, scroll] of Object.entries(scrolls)) {
      const before = await scrollTop();
      const frames = await magentaFrames(area, scroll);
      seen[name] = { frames, moved: (await scrollTop()) - before };
    }
    await app.run(`document.getElementById("entries-marked").remove(); return null;`);
    const moved = Object.fromEntries(
      Object.entries(seen).map(([name, { moved }]) => [name, moved]),
    );
    assert.ok(moved["scroll bar drag"] > 100000, JSON.stringify(moved));
    assert.ok(moved["fast wheel"] < -500, JSON.stringify(moved));
    assert.ok(moved.Home < -100000 && moved.End > 100000, JSON.stringify(moved));
    assert.ok(moved["Page Up"] < -500, JSON.stringify(moved));
    assert.ok(seen["scroll bar drag"].frames.length > 10, "the drag's frames were seen");
    const blank = Object.entries(seen).flatMap(([name, { frames }]) =>
      frames.flatMap((share, frame) =>
        share < 0.6 ? [`${name}, frame ${frame}: ${share.toFixed(2)}`] : [],
      ),
    );
    assert.deepEqual(blank, []);
  });

  test("a press on the open note's entry while the body has focus keeps the focus in it as it moves to the top", async () => {
    const { opened } = await openFromTop(app, 3);
    // Leaving the body stamps the note, which goes to the top between the press and the release.
    await app.pressAndRelease(`${list} > div:nth-of-type(4) button`, { holdMs: 150 });
    await atTop(app, opened);
    assert.equal(await shownTitle(app), opened);
    assert.equal(
      await app.run(
        `return document.activeElement?.closest(arguments[0] + " > div")?.querySelector("span").textContent`,
        list,
      ),
      opened,
    );
  });
});
