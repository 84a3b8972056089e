// The browser tests' fixture: the page served on loopback, Debian's Chromium driven through the DevTools protocol.
//
// WebGL2 without a GPU comes from SwiftShader through ANGLE. Every test opens the game in a browser context of its
// own (its own localStorage: a first visit), unless it reloads the same page to see what a returning player sees.
import { spawn } from "node:child_process";
import { fileURLToPath } from "node:url";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const buildWeb = process.env.ZESTRUN_WEB_BUILD || path.join(root, "build-web");

// Starts tools/web_serve.py on a free port; resolves to { url, stop }.
export function serve(folder = buildWeb) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "tools/web_serve.py"), folder, "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the page server ended (${code})`)));
    server.stdout.on("data", (chunk) => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(chunk));
      if (m) resolve({ url: m[1], stop: () => server.kill() });
    });
  });
}

export function launch() {
  return puppeteer.launch({
    executablePath: process.env.ZESTRUN_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    // A console command that runs frames (`until`, `wait`) answers when they have run, however long that takes.
    protocolTimeout: 0,
    // Sound is muted, and a gesture is asked for before it starts, as on a phone.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
      "--autoplay-policy=user-gesture-required"],
  });
}

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const landscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  isLandscape: true };
export const small = { width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// A page of the game: navigated, its first frame drawn, its console ready. `errors` collects the page's console
// errors and uncaught exceptions from then on.
export async function openGame(context, url, viewport = small) {
  const page = await context.newPage();
  page.errors = [];
  page.on("console", (m) => { if (m.type() === "error") page.errors.push(m.text()); });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  await page.setViewport(viewport);
  await page.goto(url);
  await started(page);
  return page;
}

export async function started(page) {
  await page.waitForFunction(() => window.zestrun?.ready && window.zestrunPage?.marks.firstFrame, { timeout: 300000 });
}

export async function reload(page) {
  await page.reload();
  await started(page);
}

// One console command; its answer parsed.
export async function run(page, line) {
  const answer = await page.evaluate((l) => window.zestrun.console(l), line);
  return JSON.parse(answer);
}

// Runs each command, failing on the first answer that is not ok.
export async function script(page, lines) {
  const answers = [];
  for (const line of lines) {
    const a = await run(page, line);
    if (!a.ok) throw new Error(`'${line}' answered ${JSON.stringify(a)}`);
    answers.push(a);
  }
  return answers;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The RGBA pixels of a PNG as Chromium writes its screenshots (8 bits a channel, no interlace).
export function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4, 0: 1, 4: 2 }[data[9]];
    } else if (type === "IDAT") idat.push(data);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    raw.copy(line, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const add = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[x] = (line[x] + add) & 255;
    }
    line.copy(prev);
    for (let x = 0; x < width; x++) {
      const s = x * channels, d = (y * width + x) * 4;
      out[d] = line[s];
      out[d + 1] = channels >= 3 ? line[s + 1] : line[s];
      out[d + 2] = channels >= 3 ? line[s + 2] : line[s];
      out[d + 3] = channels === 4 ? line[s + 3] : 255;
    }
  }
  return { width, height, pixels: out };
}
