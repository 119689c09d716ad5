// The browser build's figures in headless Chromium, served from 127.0.0.1:
// page load to first frame, key to frame, idle CPU (while viewing, and on
// the exit screen with its blinking cursor) and the bytes a page load
// transfers, plain and gzip-compressed.
//
//   node bench/web_bench.mjs [site folder, default build-web/web]
import { readFileSync, readdirSync } from "node:fs";
import { resolve, join } from "node:path";
import { gzipSync } from "node:zlib";

import { launchChromium } from "../tests/web/browser.mjs";
import { serveFolder } from "../tests/web/static_server.mjs";

const site = resolve(process.argv[2] ?? "build-web/web");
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

for (const program of ["strip280", "strip240"]) {
  const page = await browser.context.newPage();
  // Page load to first frame: navigation start to the first canvas paint.
  const loads = [];
  let transferred = 0;
  for (let i = 0; i < Loads; ++i) {
    const sentBefore = server.sent();
    await page.goto(`${server.url}${program}.html?${i}`, { waitUntil: "load" });
    await page.waitForFunction(() => window.stripPage?.firstFrameAt !== null);
    loads.push(await page.evaluate(() => window.stripPage.firstFrameAt));
    if (i === 0) transferred = server.sent() - sentBefore;
  }
  const files = [`${program}.html`, `${program}.js`, `${program}.wasm`, "web.js", "web.css"];
  const compressed = files.reduce((sum, file) => sum + gzipSync(readFileSync(join(site, file)), { level: 9 }).length, 0);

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

  const viewing = await idleCpu(page);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.stripPage.exitStatus !== null);
  const exitScreen = await idleCpu(page);

  console.log(`${program}:`);
  console.log(`  page load to first frame: median ${median(loads).toFixed(1)} ms, slowest ${Math.max(...loads).toFixed(1)} ms`);
  console.log(`  key to frame: median ${median(latencies).toFixed(1)} ms, 95th percentile ${percentile(latencies, 95).toFixed(1)} ms, slowest ${Math.max(...latencies).toFixed(1)} ms`);
  console.log(`  idle CPU while viewing: page main thread ${viewing.mainThread.toFixed(2)} %, all browser processes ${viewing.allProcesses.toFixed(2)} % of a core`);
  console.log(`  idle CPU on the exit screen (blinking cursor): main thread ${exitScreen.mainThread.toFixed(2)} %, all ${exitScreen.allProcesses.toFixed(2)} % of a core`);
  console.log(`  transferred per page load: ${transferred} bytes (${compressed} bytes gzip-compressed)`);
  await page.close();
}

await browser.close();
await server.close();
