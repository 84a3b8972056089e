// The page's start and frame in headless Chromium, each against a baseline measured in the same run.
//
// Start: N cold loads (a fresh browser context each, so nothing is cached) of the game's page and of bare.html, a
// page that only makes a WebGL2 context and presents one cleared frame. First frame: the page's mark after its first
// frame was drawn (the game: the end of its first main-loop frame; the bare page: the animation frame after its
// clear). Menu: the first moment the console answers that the start menu's PLAY button is up. Medians.
// Frame: the bot driving level 1 for 120 frames on the fixed step of 1/60 s (`frames 120`, each frame drawn), as
// the native headless side runs its frames, at a phone's shape (360x640 at DPR 1, and 390x844 at DPR 3); the page's
// own timing of the game's update and of the renderer's submission (WebGL through SwiftShader, so the GPU's work
// is on the CPU too). Prints JSON lines for run.sh.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { buildWeb, launch, phone, run, script, serve, small } from "../../tests/web/harness.mjs";

const loads = Number(process.env.ZESTRUN_BENCH_LOADS || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const folder = fs.mkdtempSync(path.join(os.tmpdir(), "zestrun-bench-"));
for (const f of fs.readdirSync(buildWeb)) if (!f.endsWith(".a")) fs.symlinkSync(path.join(buildWeb, f), path.join(folder, f));
fs.copyFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), "bare.html"), path.join(folder, "bare.html"));

const server = await serve(folder);
const browser = await launch();

async function coldLoad(file, game) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(small);
  await page.goto(server.url + file);
  await page.waitForFunction(() => window.zestrunPage?.marks.firstFrame, { timeout: 300000, polling: 5 });
  const first = await page.evaluate(() => window.zestrunPage.marks.firstFrame);
  let menu = first;
  if (game) {
    const handle = await page.waitForFunction(() => window.zestrun.ready &&
      JSON.parse(window.zestrun.console("active Play")).value === true && performance.now(), { polling: 5 });
    menu = await handle.jsonValue();
  }
  await context.close();
  return { first, menu };
}

const bare = [], game = [];
for (let i = 0; i < loads; i++) {
  bare.push(await coldLoad("bare.html", false));
  game.push(await coldLoad("index.html", true));
}
console.log(JSON.stringify({ start: {
  bareFirstMs: median(bare.map((l) => l.first)), gameFirstMs: median(game.map((l) => l.first)),
  gameMenuMs: median(game.map((l) => l.menu)), loads } }));

for (const [name, viewport] of [["360x640@1", small], ["390x844@3", phone]]) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto(server.url);
  await page.waitForFunction(() => window.zestrun?.ready && window.zestrunPage?.marks.firstFrame, { timeout: 300000 });
  await script(page, ["until 5 alpha TutorialPanel = 1", "tap CloseTutorial", "wait 0.5", "tap Play", "autoplay on",
    "wait 1", "frametimes", "frames 120"]);
  const t = (await run(page, "frametimes")).value;
  console.log(JSON.stringify({ frame: { shape: name, ...t } }));
  await context.close();
}

await browser.close();
server.stop();
fs.rmSync(folder, { recursive: true, force: true });
