import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  caseAnswers,
  chainCelex,
  chainEndCelex,
  failing,
  heavyCelex,
  mainCelex,
  verdictEcli,
} from "./caseRecords.mjs";
import { startCaseService } from "./caseService.mjs";
import { recordingLinkOpener } from "./linkOpener.mjs";
import { oneNoteWorkspace, seededHome } from "./seed.mjs";
import { startOnStartPage, waitUntil } from "./webdriver.mjs";

const base = "https://caselaw.tessivar.app";
const enter = "\uE007";

describe("case-law research in the real window", () => {
  let app, service, opener, home;
  before(async () => {
    service = await startCaseService(caseAnswers({ slowMs: 1500 }));
    opener = recordingLinkOpener();
    home = seededHome(
      oneNoteWorkspace({
        title: "Research note",
        bodyHtml: `<p>See <span class="case-chip" data-ref=" ${heavyCelex} ">C-45/20</span>.</p>`,
      }),
    );
    app = await startOnStartPage({ args: service.harnessArgs, env: opener.env, home: home.home });
    await app.waitFor("return document.querySelector('.tessivar-right-panel input') !== null");
  });
  after(async () => {
    await app?.close();
    await service?.stop();
    opener?.remove();
    home?.remove();
  });

  const textsOf = (selector) =>
    app.run(
      "return [...document.querySelectorAll(arguments[0])].map((element) => element.textContent)",
      selector,
    );
  const panelText = (selector) => textsOf(`.tessivar-right-panel ${selector}`);
  const detailsText = (selector) => panelText(`.space-y-4 > .space-y-3 > ${selector}`);
  const popupText = (selector) => textsOf(`.tessivar-graph-popup ${selector}`);
  async function search(reference) {
    await app.run("document.querySelector('.tessivar-right-panel input').select()");
    await app.type(".tessivar-right-panel input", reference + enter);
  }
  const detailsShow = (text) =>
    app.waitFor(`return document.querySelector('.tessivar-right-panel .space-y-3')
      ?.textContent.includes(${JSON.stringify(text)})`);
  test("a CELEX lookup draws the EUR-Lex view with chips, full text and extra fields", async () => {
    await search("  62018cj0001 ");
    await app.waitFor(
      "return document.querySelector('.tessivar-right-panel h2')?.textContent === '62018CJ0001'",
    );
    assert.deepEqual(service.requests, [`/judgment/${mainCelex}`]);
    assert.deepEqual(await detailsText("p.text-\\[11px\\]"), ["ECLI:EU:C:2019:100 · 2019-02-14"]);
    const chips = await panelText(".flex-wrap.gap-1 > button");
    assert.equal(chips.length, 32);
    assert.equal(chips[0], "62010CJ0100");
    assert.equal(chips[24], "Judgment of 2016, 62…");
    assert.equal(chips[25], "Commission v Council…");
    assert.equal(chips[31], "62014CJ0050");
    assert.deepEqual(await panelText(".rounded-lg.bg-white.p-2 > div:first-child"), [
      "Classifications",
      "Court",
      "Keywords",
      "Judges",
      "Parties",
    ]);
    assert.equal(
      await app.run(`return getComputedStyle(document.querySelector(
        '.tessivar-right-panel .rounded-lg.bg-white.p-2 > div:first-child')).textTransform`),
      "uppercase",
    );
    assert.deepEqual(await panelText(".rounded-lg.bg-white.p-2 span.rounded-full"), [
      "goods",
      "34",
    ]);
    assert.deepEqual(await panelText(".bg-\\[\\#fafafa\\].px-2"), ["President: K. Lenaerts"]);
    assert.deepEqual(await detailsText("div > p.mt-2"), []);
    await app.click(".tessivar-right-panel button.justify-between");
    await app.waitFor(
      "return document.querySelector('.tessivar-right-panel .rotate-180') !== null",
    );
    assert.deepEqual(await detailsText("div > p.mt-2"), ["Full text of the main judgment."]);
    await app.waitFor("return document.querySelector('.tessivar-right-panel canvas') !== null");
  });

  test("Open source hands the EUR-Lex page of the CELEX number to the link opener", async () => {
    await app.click(".tessivar-right-panel .inline-flex.rounded-full");
    const url = "https://eur-lex.europa.eu/legal-content/EN/ALL/?uri=CELEX:62018CJ0001";
    await waitUntil(() => opener.opened().length > 0, 10000, "the link opener");
    assert.deepEqual(opener.opened(), [url]);
  });

  const clickAt = (x, y) =>
    app.actions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
  const popupOpen = () =>
    app.run("return document.querySelector('.tessivar-graph-popup') !== null");
  const popupTitle = () => popupText(".border-b .mt-1").then((texts) => texts[0]);
  const popupShows = (text) =>
    app.waitFor(`return document.querySelector('.tessivar-graph-popup')
      ?.textContent.includes(${JSON.stringify(text)})`);
  async function clickByText(scope, text) {
    const buttons = await app.run(
      `return [...document.querySelectorAll(arguments[0])].map((b) => b.textContent)`,
      `${scope} button`,
    );
    const index = buttons.indexOf(text);
    assert.ok(index >= 0, `a button "${text}" in ${scope}: ${JSON.stringify(buttons)}`);
    await app.run(
      `document.querySelectorAll(arguments[0])[${index}].dataset.target = "1"`,
      `${scope} button`,
    );
    await app.click(`${scope} button[data-target="1"]`);
    await app.run(`document.querySelector('[data-target="1"]')?.removeAttribute("data-target")`);
  }

  // The top node of the ring as drawn, in viewport coordinates, with what lies there: 5 px below
  // the highest opaque pixel, at the middle of the opaque pixels of the 30 px below it, which the
  // ring's symmetry keeps on the top node. Links are drawn nearly transparent.
  const topNode = () =>
    app.run(`const canvas = document.querySelector('.tessivar-right-panel canvas');
      canvas.scrollIntoView({ block: "center" });
      const r = canvas.getBoundingClientRect();
      const { data, width, height } = canvas.getContext("2d")
        .getImageData(0, 0, canvas.width, canvas.height);
      const pixel = width / r.width;
      let top = null;
      const near = [];
      for (let y = 0; y < height; y += 1) {
        for (let x = 0; x < width; x += 1) {
          if (data[4 * (y * width + x) + 3] < 200) continue;
          top ??= y;
          if (y - top < 30 * pixel) near.push(x);
        }
        if (top !== null && y - top >= 30 * pixel) break;
      }
      const point = top === null ? null : [
        r.x + near.reduce((sum, x) => sum + x, 0) / near.length / pixel,
        r.y + top / pixel + 5,
      ];
      const hit = point && document.elementFromPoint(point[0], point[1]);
      return { point, box: [r.x, r.y, r.width, r.height], at: hit?.tagName ?? null, zoom: canvas.__zoom && { ...canvas.__zoom }, size: [canvas.width, canvas.height] }`);

  test("a graph node click opens the popup on the cited document; only Close closes it", async () => {
    // The fit animates and the panel's text above the canvas may still reflow: find the node
    // again and click it until the popup answers.
    let last;
    await waitUntil(
      async () => {
        last = await topNode();
        if (!last.point) return false;
        await clickAt(...last.point);
        return popupOpen();
      },
      20000,
      () => `a click on the top node (last seen ${JSON.stringify(last)})`,
    );
    await popupShows(`${base}/judgment/62010CJ0100 -> No record for /judgment/62010CJ0100`);
    assert.equal(await popupTitle(), "EUR-Lex case");
    assert.deepEqual(await popupText("p.bg-rose-50"), [
      `${base}/judgment/62010CJ0100 -> No record for /judgment/62010CJ0100`,
    ]);
    await clickAt(5, 5);
    await app.pressKey("\uE00C");
    assert.equal(await popupOpen(), true);
    await clickByText(".tessivar-graph-popup", "Close");
    await app.waitFor("return document.querySelector('.tessivar-graph-popup') === null");
  });

  test("a quick-pick row opens the popup, and a chip inside it walks on", async () => {
    await clickByText(".tessivar-right-panel .max-h-40", "Case C-301/17Open");
    await popupShows("The action is dismissed.");
    assert.equal(await popupTitle(), chainCelex);
    assert.deepEqual(await popupText(".space-y-3 > div:first-child"), ["ECLI:EU:C:2018:301"]);
    assert.deepEqual(await popupText(".space-y-1 > div"), [
      "Subject: Competition | State aid",
      "Category: —",
    ]);
    await clickByText(".tessivar-graph-popup", "Full judgment text");
    await popupShows("Full text of C-301/17.");
    await clickByText(".tessivar-graph-popup", chainEndCelex);
    await popupShows("No date/ECLI metadata");
    assert.equal(await popupTitle(), chainEndCelex);
    assert.deepEqual(await popupText(".space-y-1 > div"), ["Category: Environment"]);
    assert.deepEqual(await popupText(".flex-wrap span"), ["None listed"]);
    assert.equal(
      await app.run("return document.querySelector('.tessivar-graph-popup .rotate-180')"),
      null,
    );
    await clickByText(".tessivar-graph-popup", "Close");
    assert.equal(
      await app.run("return document.querySelector('.tessivar-right-panel h2').textContent"),
      mainCelex,
      "the panel keeps its case",
    );
  });

  test("an ECLI lookup draws the Rechtspraak view without a graph", async () => {
    await search(verdictEcli.toLowerCase());
    await detailsShow("Samenvatting van de uitspraak.");
    assert.ok(service.requests.includes("/api/rs/verdict/ECLI%3ANL%3AHR%3A2020%3A1234"));
    assert.deepEqual(await panelText("h2"), ["Hoge Raad, uitspraak over huurrecht"]);
    assert.deepEqual(await detailsText("p.font-mono"), [verdictEcli]);
    assert.deepEqual(await panelText(".uppercase.tracking-\\[0\\.06em\\]"), ["Instantie"]);
    assert.deepEqual(await panelText(".pt-4 > p"), [
      "Load a EUR-Lex case to see its citation network.",
    ]);
  });

  test("of two quick lookups only the latest writes the panel, even when the first answers last", async () => {
    await search(failing.slowFirst);
    await detailsShow("Loading…");
    await search(mainCelex);
    await app.waitFor(
      `return document.querySelector('.tessivar-right-panel h2')?.textContent === '${mainCelex}'`,
    );
    await waitUntil(
      () => service.answered.includes(`/judgment/${failing.slowFirst}`),
      5000,
      "the slow answer",
    );
    const shown = await app.run(`await new Promise((done) => setTimeout(done, 300));
      return document.querySelector('.tessivar-right-panel .space-y-3').textContent`);
    assert.ok(shown.includes(mainCelex) && !shown.includes("Slow answer"));
    const requests = service.requests.length;
    await search(failing.slowFirst);
    await detailsShow("Slow answer");
    assert.equal(service.requests.length, requests, "the dropped answer was still cached");
  });

  test("a failing lookup shows its message under the start text", async () => {
    const cases = [
      [failing.notFound, "Judgment not found"],
      [failing.notFoundEmpty, "HTTP 404"],
      [failing.emptyBody, "Invalid JSON response"],
      [failing.nullBody, "Invalid JSON response"],
    ];
    for (const [celex, detail] of cases) {
      await search(celex);
      await detailsShow(`${base}/judgment/${celex} -> ${detail}`);
      assert.deepEqual(await detailsText("p"), [
        "Search above or click a case chip in your note to open details.",
        `${base}/judgment/${celex} -> ${detail}`,
      ]);
      assert.equal(service.requests.filter((path) => path === `/judgment/${celex}`).length, 2);
    }
    await search(failing.busyOnce);
    await detailsShow("62000CJ0503");
    const requests = service.requests.length;
    await search("   ");
    assert.equal(service.requests.length, requests);
    assert.deepEqual(await panelText("h2"), [failing.busyOnce]);
  });

  test("a case chip in a note looks its reference up, and a hidden panel stays hidden", async () => {
    await app.click("button[aria-label='Hide research panel']");
    await app.waitFor("return document.querySelector('.tessivar-right-panel') === null");
    await app.click(".editor-area .case-chip");
    await waitUntil(
      () => service.answered.includes(`/judgment/${heavyCelex}`),
      5000,
      "the chip's lookup",
    );
    assert.equal(await app.run("return document.querySelector('.tessivar-right-panel')"), null);
    await app.click("//button[normalize-space()='Panel']");
    await app.waitFor(
      `return document.querySelector('.tessivar-right-panel h2')?.textContent === '${heavyCelex}'`,
    );
  });
});
