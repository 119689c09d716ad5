// The browser build's figures in headless Chromium: page load to first
// frame (opened from disk and served from 127.0.0.1), key to frame, swipe to
// frame on an emulated phone, idle CPU (while the program waits, on the exit
// screen with its blinking cursor, and in a hidden tab) and each one-file
// page's bytes, plain and gzip-compressed; the maker page's drop of an
// 80 x 500 .ANS to its program's first screen, and its bytes.
//
//   (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts)   once
//   node bench/web_bench.mjs [site folder, default build-web/web]
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { resolve, join } from "node:path";
import { pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import { launchChromium } from "../tests/web/browser.mjs";
import { serveFolder } from "../tests/web/static_server.mjs";

const site = resolve(process.argv[2] ?? "build-web/web");
if (!existsSync(join(site, "strip280.html"))) {
  console.error(`${site} holds no strip280.html: build the pages first (see the README's "In a web browser")`);
  process.exit(2);
}
const Loads = 10;
const Keys = 100;
const IdleSeconds = 10;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// CPU seconds (user and system) of every process below this one: the browser
// and all its helpers.
const ClockTicks = 100;
function childCpuSeconds() {
  const parent = new Map();
  const cpu = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ClockTicks);
    } catch {}
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let up = parent.get(pid); up !== undefined && up > 1; up = parent.get(up)) {
      if (up === process.pid) {
        total += seconds;
        break;
      }
    }
  }
  return total;
}

async function idleCpu(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const task = async () => (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  await page.waitForTimeout(1000);
  const [task0, cpu0, wall0] = [await task(), childCpuSeconds(), Date.now()];
  await page.waitForTimeout(IdleSeconds * 1000);
  const [task1, cpu1, wall1] = [await task(), childCpuSeconds(), Date.now()];
  const wall = (wall1 - wall0) / 1000;
  await session.detach();
  return { mainThread: (100 * (task1 - task0)) / wall, allProcesses: (100 * (cpu1 - cpu0)) / wall };
}

const server = await serveFolder(site);
const browser = await launchChromium();
console.log(`site ${site}, Chromium headless, ${Loads} loads, ${Keys} keys, ${IdleSeconds} s idle`);
{
  // What the browser itself takes with an empty page, for comparison.
  const blank = await browser.context.newPage();
  await blank.goto("about:blank");
  const idle = await idleCpu(blank);
  console.log(`empty page: main thread ${idle.mainThread.toFixed(2)} %, all browser processes ${idle.allProcesses.toFixed(2)} % of a core`);
  await blank.close();
}

async function loadTimes(page, url) {
  const loads = [];
  for (let i = 0; i < Loads; ++i) {
    await page.goto(`${url}?${i}`, { waitUntil: "load" });
    await page.waitForFunction(() => window.stripPage?.firstFrameAt !== null);
    loads.push(await page.evaluate(() => window.stripPage.firstFrameAt));
  }
  return loads;
}

const phone = await launchChromium({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const loadLine = (loads) => `median ${median(loads).toFixed(1)} ms, slowest ${Math.max(...loads).toFixed(1)} ms`;
const latencyLine = (values) =>
  `median ${median(values).toFixed(1)} ms, 95th percentile ${percentile(values, 95).toFixed(1)} ms, slowest ${Math.max(...values).toFixed(1)} ms`;

for (const program of ["strip280", "strip240"]) {
  const bytes = readFileSync(join(site, `${program}.html`));
  const page = await browser.context.newPage();
  // Page load to first frame: navigation start to the first canvas paint.
  const fromDisk = await loadTimes(page, pathToFileURL(join(site, `${program}.html`)).href);
  const overHttp = await loadTimes(page, `${server.url}${program}.html`);

  // Key to frame: a key event to the canvas repainted with the pan, at
  // random phases of the display's frames.
  const latencies = [];
  for (let i = 0; i < Keys; ++i) {
    const key = i % 40 < 20 ? "ArrowRight" : "ArrowLeft";
    latencies.push(await page.evaluate(async (key) => {
      await new Promise((done) => setTimeout(done, 5 + Math.random() * 20));
      const frames = window.stripPage.frames;
      const sent = performance.now();
      document.getElementById("screen").dispatchEvent(new KeyboardEvent("keydown", { key, code: key, bubbles: true, cancelable: true }));
      while (window.stripPage.frames === frames) await new Promise((done) => setTimeout(done, 1));
      return window.stripPage.lastFrameAt - sent;
    }, key));
  }

  const waiting = await idleCpu(page);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.stripPage.exitStatus !== null);
  const exitScreen = await idleCpu(page);
  // A hidden tab: headless Chromium keeps every tab visible, so the page is
  // told it is hidden as a browser tells it (document.hidden and the
  // visibilitychange event).
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hidden = await idleCpu(page);
  await setHidden(false);

  // Swipe to frame on the phone: a finger's move of one step to the canvas
  // repainted with the pan.
  const touchPage = await phone.context.newPage();
  await touchPage.goto(`${server.url}${program}.html`);
  await touchPage.waitForFunction(() => window.stripPage?.waits > 0);
  const session = await phone.context.newCDPSession(touchPage);
  const screen = await touchPage.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
  await touchPage.evaluate(() => {
    document.getElementById("screen").addEventListener("pointermove", (event) => { window.lastMoveAt = event.timeStamp; });
  });
  const swipes = [];
  const y = screen.top + screen.height / 2;
  for (let i = 0; i < Keys / 2; ++i) {
    const direction = i % 20 < 10 ? -1 : 1;
    const start = screen.left + screen.width / 2;
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: start, y }] });
    const frames = await touchPage.evaluate(() => window.stripPage.frames);
    await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: start + direction * screen.width / 30, y }] });
    await touchPage.waitForFunction((before) => window.stripPage.frames > before, frames);
    swipes.push(await touchPage.evaluate(() => window.stripPage.lastFrameAt - window.lastMoveAt));
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await touchPage.waitForTimeout(5 + Math.random() * 20);
  }
  await session.detach();
  await touchPage.close();

  console.log(`${program}:`);
  console.log(`  page load to first frame from disk: ${loadLine(fromDisk)}`);
  console.log(`  page load to first frame over HTTP: ${loadLine(overHttp)}`);
  console.log(`  key to frame: ${latencyLine(latencies)}`);
  console.log(`  swipe to frame (phone): ${latencyLine(swipes)}`);
  console.log(`  idle CPU while waiting: page main thread ${waiting.mainThread.toFixed(2)} %, all browser processes ${waiting.allProcesses.toFixed(2)} % of a core`);
  console.log(`  idle CPU on the exit screen (blinking cursor): main thread ${exitScreen.mainThread.toFixed(2)} %, all ${exitScreen.allProcesses.toFixed(2)} % of a core`);
  console.log(`  idle CPU on the exit screen in a hidden tab: main thread ${hidden.mainThread.toFixed(2)} %, all ${hidden.allProcesses.toFixed(2)} % of a core`);
  console.log(`  page: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} bytes gzip-compressed`);
  await page.close();
}

// The maker page: a dropped 80 x 500 .ANS to the first screen of its
// program in the frame, beside an empty page's load in the same frame, and
// the page's bytes.
if (existsSync(join(site, "make.html"))) {
  const makerBytes = readFileSync(join(site, "make.html"));
  const page = await browser.context.newPage();
  await page.goto(pathToFileURL(join(site, "make.html")).href);
  await page.waitForFunction(() => window.stripMaker?.ready);
  const drops = [];
  const empty = [];
  for (let i = 0; i < Loads; ++i) {
    const answers = await page.evaluate(() => window.stripMaker.answers);
    const droppedAt = await page.evaluate((i) => {
      const rows = [];
      for (let row = 0; row < 500; ++row) {
        let text = "";
        for (let column = 0; column < 80; ++column) {
          if (column % 8 === 0) text += `\x1b[0;${30 + ((row + column + i) % 8)};${40 + (row % 8)}m`;
          text += String.fromCharCode(0x41 + ((row * 7 + column) % 26));
        }
        rows.push(text);
      }
      const transfer = new DataTransfer();
      transfer.items.add(new File([rows.join("")], `tall${i}.ans`));
      const at = performance.timeOrigin + performance.now();
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      return at;
    }, i);
    await page.waitForFunction((before) => window.stripMaker.answers > before, answers);
    const url = await page.evaluate(() => window.stripMaker.shown);
    let frame;
    while (!(frame = page.frames().find((candidate) => candidate.url() === url))) await page.waitForTimeout(1);
    await frame.waitForFunction(() => window.stripPage?.firstFrameAt !== null);
    drops.push((await frame.evaluate(() => performance.timeOrigin + window.stripPage.firstFrameAt)) - droppedAt);
    empty.push(await page.evaluate(() => new Promise((done) => {
      const frame = document.createElement("iframe");
      const url = URL.createObjectURL(new Blob(["<!doctype html><title>empty</title>"], { type: "text/html" }));
      const at = performance.now();
      frame.addEventListener("load", () => {
        done(performance.now() - at);
        frame.remove();
        URL.revokeObjectURL(url);
      });
      frame.src = url;
      document.body.append(frame);
    })));
  }
  console.log("make.html:");
  console.log(`  dropped 80 x 500 .ANS to the program's first screen: ${loadLine(drops)}`);
  console.log(`  an empty page in a frame, for comparison: ${loadLine(empty)}`);
  console.log(`  page: ${makerBytes.length} bytes, ${gzipSync(makerBytes, { level: 9 }).length} bytes gzip-compressed`);
  await page.close();
}

await phone.close();
await browser.close();
await server.close();
