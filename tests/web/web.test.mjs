// Zestrun's page in headless Chromium: what a player on a phone's browser meets first.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import {
  buildWeb, decodePng, landscape, launch, openGame, phone, reload, root, run, script, serve, sleep, small,
} from "./harness.mjs";

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.stop();
});

// A fresh visitor: a browser context of its own, with empty storage.
async function visit(viewport) {
  const context = await browser.createBrowserContext();
  const page = await openGame(context, server.url, viewport);
  return { context, page };
}

// The tutorial opens two seconds into a first visit; "GOT IT" closes it.
async function closeTutorial(page) {
  await script(page, ["until 5 alpha TutorialPanel = 1", "tap CloseTutorial", "until 2 alpha TutorialPanel = 0"]);
}

// The touch points of the DevTools protocol, in CSS pixels.
function touch(session, type, points) {
  return session.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

const carX = async (page) => (await run(page, "pos Player")).value[0];

describe("the page", () => {
  test("loads to the start menu with no error in the page's console", async () => {
    const { context, page } = await visit(small);
    assert.deepEqual(await run(page, "active Play"), { ok: true, value: true });
    assert.deepEqual(await run(page, "text LevelText"), { ok: true, value: "Level 1" });
    const marks = await page.evaluate(() => window.zestrunPage.marks);
    assert.ok(marks.firstFrame > marks.start, JSON.stringify(marks));
    await sleep(500);  // a few real frames of the menu
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("sound starts at the first touch, and comes back with the tab", async () => {
    const { context, page } = await visit(small);
    const states = () => page.evaluate(() => window.zestrunPage.audioStates());
    // Headless Chromium may start sound without a gesture (a phone's browser does not); either way the first touch
    // leaves it running.
    assert.ok((await states()).length > 0, "the game made an audio context");
    const session = await page.createCDPSession();
    await touch(session, "touchStart", [[180, 100, 1]]);
    await touch(session, "touchEnd", []);
    await page.waitForFunction(() => window.zestrunPage.audioStates().every((s) => s === "running"), { timeout: 10000 });
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.waitForFunction(() => window.zestrunPage.audioStates().every((s) => s === "suspended"), { timeout: 10000 });
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    await page.waitForFunction(() => window.zestrunPage.audioStates().every((s) => s === "running"), { timeout: 10000 });
    await context.close();
  });

  test("shows the tutorial on the first visit and not after a reload", async () => {
    const { context, page } = await visit(small);
    assert.equal((await run(page, "until 5 alpha TutorialPanel = 1")).ok, true);
    await reload(page);
    await script(page, ["wait 3"]);
    assert.deepEqual(await run(page, "alpha TutorialPanel"), { ok: true, value: 0 });
    await context.close();
  });

  test("a touch drag steers the car, and a second finger does not break the drag", async () => {
    const { context, page } = await visit(small);
    await closeTutorial(page);
    await script(page, ["tap Play", "wait 1"]);
    const session = await page.createCDPSession();
    const start = await carX(page);
    await touch(session, "touchStart", [[180, 500, 1]]);
    for (let x = 180; x <= 300; x += 10) {
      await touch(session, "touchMove", [[x, 500, 1]]);
      await sleep(30);
    }
    await sleep(300);
    const right = await carX(page);
    assert.ok(right > start + 0.5, `the car moved from x ${start} to ${right} as the finger went right`);
    // A second finger comes down and lifts while the first keeps dragging, now to the left. The protocol adds and
    // removes a point by its presence in a move (a start or an end stands for the whole hand).
    for (let x = 300; x >= 60; x -= 10) {
      const second = x > 200 ? [[100, 300, 2]] : [];
      await touch(session, "touchMove", [[x, 500, 1], ...second]);
      await sleep(30);
    }
    await sleep(300);
    const left = await carX(page);
    assert.ok(left < right - 0.5, `the car followed the first finger back left (x ${right} to ${left})`);
    await touch(session, "touchEnd", []);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("hiding the tab pauses a run, as a phone's home button does", async () => {
    const { context, page } = await visit(small);
    await closeTutorial(page);
    await script(page, ["tap Play", "wait 1"]);
    // The browser's own hiding cannot be had in a headless window: the page is told it is hidden as a browser tells it.
    await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    assert.equal((await run(page, "until 2 alpha PausePanel = 1")).ok, true);
    await context.close();
  });

  test("the bot completes a level", async () => {
    const { context, page } = await visit(small);
    await closeTutorial(page);
    await script(page, ["autoplay run", "until 120 store CurrentLevelNumber = 2", "autoplay off"]);
    assert.deepEqual(await run(page, "store CurrentLevelNumber"), { ok: true, value: 2 });
    await context.close();
  });

  test("a purchase survives a reload, and a tab closed at once after it", async () => {
    const { context, page } = await visit(small);
    // A returning player with 300 coins: the record as the game stores it, with more coins.
    const record = JSON.parse((await run(page, "store PlayerData")).value);
    record.Coins = 300;
    await page.evaluate((text) => localStorage.setItem("zestrun/PlayerData", "s" + text), JSON.stringify(record));
    await reload(page);
    await script(page, ["tap OpenShopPanel", "wait 1", "tap CarButton1", "wait 0.3", "tap SelectButton"]);
    const bought = (await run(page, "record")).value;
    assert.equal(bought.Coins, 50);
    assert.equal(bought._ShopData.Cars[1].IsUnlocked, true);
    // The tab closes the moment the purchase is made; the player comes back in a new one.
    await page.close();
    const again = await openGame(context, server.url, small);
    const kept = (await run(again, "record")).value;
    assert.equal(kept.Coins, 50);
    assert.equal(kept._ShopData.Cars[1].IsUnlocked, true);
    await reload(again);
    assert.equal((await run(again, "record")).value._ShopData.Cars[1].IsUnlocked, true);
    await context.close();
  });

  test("a damaged stored record is kept aside and the game starts afresh", async () => {
    const { context, page } = await visit(small);
    await page.evaluate(() => localStorage.setItem("zestrun/CurrentLevelNumber", "i12x"));
    await reload(page);
    assert.deepEqual(await run(page, "store CurrentLevelNumber"), { ok: true, value: 1 });
    assert.equal(await page.evaluate(() => localStorage.getItem("zestrun-damaged/CurrentLevelNumber")), "i12x");
    await context.close();
  });
});

// Every control of the start menu, inside the canvas and inside the screen it reports.
async function assertLaidOut(page, viewport) {
  const screen = [viewport.width * viewport.deviceScaleFactor, viewport.height * viewport.deviceScaleFactor];
  for (const name of ["Play", "OpenShopPanel", "OpenSettingsPanel", "LevelText"]) {
    const b = await run(page, `bounds ${name}`);
    assert.equal(b.ok, true, `${name}: ${JSON.stringify(b)}`);
    assert.deepEqual(b.value.screen, screen, `the game draws at the device's pixels (${name})`);
    const [l, t, r, bottom] = b.value.rect;
    assert.ok(l >= 0 && t >= 0 && r <= screen[0] && bottom <= screen[1] && r > l && bottom > t,
      `${name} at ${b.value.rect} lies inside ${screen}`);
  }
}

// Waits (on the real clock, the browser delivering its resize events between frames) until the game draws at the
// viewport's device pixels, then lets it lay out one more frame.
async function followed(page, viewport) {
  const want = JSON.stringify([viewport.width * viewport.deviceScaleFactor, viewport.height * viewport.deviceScaleFactor]);
  for (let tries = 0; tries < 100; tries++) {
    const b = await run(page, "bounds Play");
    if (JSON.stringify(b.value.screen) === want) break;
    await sleep(100);
  }
  await script(page, ["frames 2"]);
}

describe("a phone's shapes", () => {
  test("390x844 at DPR 3, landscape, and a turn while playing lay out inside the canvas", async () => {
    const { context, page } = await visit(phone);
    await assertLaidOut(page, phone);
    await reload(page);
    await page.setViewport(landscape);
    await reload(page);
    await assertLaidOut(page, landscape);
    // A turn of the phone: the page changes shape under a running game, which follows at its next frames.
    await page.setViewport(phone);
    await followed(page, phone);
    await assertLaidOut(page, phone);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("a screenshot shows the world drawn, at a phone's shape and in landscape", async () => {
    const shots = path.join(buildWeb, "shots");
    fs.mkdirSync(shots, { recursive: true });
    const { context, page } = await visit(phone);
    await closeTutorial(page);
    await script(page, ["frames 30"]);
    await page.screenshot({ path: path.join(shots, "phone-menu.png") });
    await script(page, ["tap Play", "autoplay on", "wait 2.5"]);
    const png = await page.screenshot({ path: path.join(shots, "phone-driving.png") });
    const { width, height, pixels } = decodePng(Buffer.from(png));
    assert.equal(width, 1170);
    assert.equal(height, 2532);
    // A drawn world has many colours (road, verges, sky, car); a blank or cleared canvas has one or two.
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4);
    assert.ok(colours.size > 40, `${colours.size} colours in the screenshot`);
    await page.setViewport(landscape);
    await followed(page, landscape);
    await page.screenshot({ path: path.join(shots, "landscape-driving.png") });
    await context.close();
    // The README's pictures (ZESTRUN_WEB_SHOTS=docs/screenshots): the start menu and driving side by side, and the
    // landscape shape, at half their pixels.
    const docs = process.env.ZESTRUN_WEB_SHOTS;
    if (docs) {
      execFileSync("convert", [path.join(shots, "phone-menu.png"), path.join(shots, "phone-driving.png"), "+append",
        "-resize", "50%", path.join(docs, "web-phone.png")]);
      execFileSync("convert", [path.join(shots, "landscape-driving.png"), "-resize", "50%",
        path.join(docs, "web-landscape.png")]);
    }
  });
});
