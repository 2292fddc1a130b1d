import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { useBrowser } from "./support.mjs";

const panel = ".tessivar-right-panel";
const handle = `.tessivar-root div[aria-hidden="true"].cursor-col-resize`;

const panelWidth = (page) => page.$eval(panel, (element) => element.getBoundingClientRect().width);
/** The handle's background once its colour transition has ended. */
async function handleTint(page) {
  await page.waitForTimeout(250);
  return page.$eval(handle, (element) => getComputedStyle(element).backgroundColor);
}

async function dragHandleTo(page, pointerXs) {
  const box = await (await page.$(handle)).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  const widths = [];
  for (const x of pointerXs) {
    await page.mouse.move(x, 300);
    widths.push(await panelWidth(page));
  }
  return widths;
}

describe("research panel", () => {
  const session = useBrowser();

  const limits = [
    {
      window: 1400,
      // the start width, inside the window's bound
      shown: 420,
      pointerXs: [0, 1400, 1000, 1121, 1119, 479, 481],
      widths: [920, 280, 400, 280, 281, 920, 919],
    },
    {
      window: 500,
      shown: 320,
      pointerXs: [0, 500, 190, 230, 179, 181],
      widths: [320, 280, 310, 280, 320, 319],
    },
  ];
  for (const { window, shown, pointerXs, widths } of limits) {
    it(`is dragged between its limits in a ${window} px window`, async () => {
      const page = await session.open({ width: window });
      assert.equal(await panelWidth(page), shown);
      assert.equal(await handleTint(page), "rgba(0, 0, 0, 0)");
      assert.deepEqual(await dragHandleTo(page, pointerXs), widths);
      assert.equal(await handleTint(page), "rgba(74, 122, 245, 0.35)");
      await page.mouse.up();
      await page.mouse.move(window / 2, 300);
      assert.equal(await panelWidth(page), widths.at(-1));
      await page.context().close();
    });
  }

  const shortcuts = [
    { keys: "Meta+Shift+KeyE", toggles: true },
    { keys: "Control+KeyE", toggles: true },
    { keys: "Control+Shift+KeyE", toggles: false },
    { keys: "Meta+KeyE", toggles: false },
  ];
  it("toggles on Command+Shift+E and Control+E only, suppressing their default action", async () => {
    const page = await session.open();
    await page.evaluate(() => {
      window.keyDefaultPrevented = [];
      window.addEventListener("keydown", (event) => {
        if (event.code === "KeyE") window.keyDefaultPrevented.push(event.defaultPrevented);
      });
    });
    for (const { keys, toggles } of shortcuts) {
      for (const expectOpen of toggles ? [false, true] : [true]) {
        await page.keyboard.press(keys);
        assert.equal(
          (await page.$(panel)) !== null,
          expectOpen,
          `${keys}, panel open ${expectOpen}`,
        );
      }
      const prevented = await page.evaluate(() => window.keyDefaultPrevented.splice(0));
      assert.deepEqual(prevented, toggles ? [true, true] : [false], keys);
    }
    await page.context().close();
  });

  it("comes back at its last width after the hide button, through the shortcut", async () => {
    const page = await session.open();
    await dragHandleTo(page, [900]);
    await page.mouse.up();
    await page.click(`button[aria-label="Hide research panel"]`);
    assert.equal(await page.$(panel), null);
    assert.equal(await page.$(handle), null);
    await page.keyboard.press("Control+KeyE");
    assert.equal(await panelWidth(page), 500);
    await page.context().close();
  });

  it("takes a shortcut pressed during loading into the layout", async () => {
    const page = await session.open({ holdLoad: true, waitForLayout: false });
    await page.waitForSelector("text=Loading…");
    await page.keyboard.press("Control+KeyE");
    await page.evaluate(() => window.__fakeShell.releaseLoad());
    await page.waitForSelector(".tessivar-root");
    assert.equal(await page.$(panel), null);
    await page.context().close();
  });
});
