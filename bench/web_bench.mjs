// The browser build's figures in headless Chromium: page load to first
// frame (opened from disk and served from 127.0.0.1) of an empty page, of
// strip280's and strip240's pages and of pages artc make makes of busy art
// (1, 10 and 99 pages), with each page's own share over the empty page;
// key to frame, swipe to frame on an emulated phone, idle CPU (while the
// program waits, on the exit screen with its blinking cursor, and in a
// hidden tab) and each one-file page's bytes, plain and gzip-compressed,
// with what a made page grows by a page; the maker page's drop of an
// 80 x 500 .ANS to its program's first screen, and its bytes.
//
//   (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts)   once
//   node bench/web_bench.mjs [site folder, default build-web/web] [artc]
//   WEB_BENCH_LOADS_ONLY=1 node bench/web_bench.mjs ...   the loads, sizes and the maker page only
//
// The made pages come from the site's own kit page (<site>/../kit/page.html)
// and artc (default: the host build's, <site>/../../tools/artc for a host
// build's browser tree, else build/tools/artc). Their busy art is the
// shipped pages: strip280's and strip240's six whole pages of 80 x 25, one
// under another, each round of six recoloured (every attribute XORed with
// another value), so that no page repeats another.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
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
const source = resolve(new URL("..", import.meta.url).pathname);
const artc = resolve(process.argv[3] ?? [join(site, "..", "..", "tools", "artc"), join(source, "build", "tools", "artc")].find(existsSync) ?? "artc");
const kitFolder = join(site, "..", "kit");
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

// The made pages and an empty page, in a folder of their own.
const work = mkdtempSync(join(tmpdir(), "web-bench-"));
writeFileSync(join(work, "empty.html"),
  "<!doctype html><title>empty</title><script>window.stripPage = { firstFrameAt: performance.now() };</script>");
function stripCells(list) {
  const bin = join(work, "strip.bin");
  execFileSync(artc, ["export-strip", join(source, "programs", list, "art", "strip.txt"), bin]);
  const bytes = readFileSync(bin);
  const sauce = bytes.subarray(bytes.length - 128);
  const width = 2 * sauce[95];
  return { width, cells: bytes.subarray(0, width * 25 * 2) };
}
const busyPages = [];
for (const list of ["strip280", "strip240"]) {
  const { width, cells } = stripCells(list);
  for (let left = 0; left + 80 <= width; left += 80) {
    const page = Buffer.alloc(80 * 25 * 2);
    for (let row = 0; row < 25; ++row) cells.copy(page, row * 160, 2 * (row * width + left), 2 * (row * width + left + 80));
    busyPages.push(page);
  }
}
function busyBin(pages) {
  const cells = Buffer.alloc(pages * 4000);
  for (let i = 0; i < pages; ++i) {
    const page = busyPages[i % busyPages.length];
    const recolour = (Math.floor(i / busyPages.length) * 0x11) & 0xff;
    for (let at = 0; at < 4000; at += 2) {
      cells[i * 4000 + at] = page[at];
      cells[i * 4000 + at + 1] = page[at + 1] ^ recolour;
    }
  }
  const sauce = Buffer.alloc(128, 0x20);
  sauce.write("SAUCE00", 0, "latin1");
  sauce.writeUInt32LE(cells.length, 90);
  sauce[94] = 5;   // BinaryText
  sauce[95] = 40;  // 80 columns, in pairs
  sauce.fill(0, 96, 105);
  sauce[105] = 0x02;
  sauce.fill(0, 106);
  return Buffer.concat([cells, Buffer.from([0x1a]), sauce]);
}
const MadePages = [1, 10, 99];
for (const pages of MadePages) {
  const art = join(work, `busy${pages}.bin`);
  writeFileSync(art, busyBin(pages));
  execFileSync(artc, ["make", art, "--name", `busy${pages}`, "--targets", "web", "--out", work],
    { env: { ...process.env, ARTC_KIT_DIR: kitFolder }, stdio: ["ignore", "ignore", "inherit"] });
}
const workServer = await serveFolder(work);

const phone = await launchChromium({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const loadLine = (loads) => `median ${median(loads).toFixed(1)} ms, slowest ${Math.max(...loads).toFixed(1)} ms`;
const latencyLine = (values) =>
  `median ${median(values).toFixed(1)} ms, 95th percentile ${percentile(values, 95).toFixed(1)} ms, slowest ${Math.max(...values).toFixed(1)} ms`;

// Page load to first frame: navigation start to the first canvas paint (for
// the empty page, to its script), from disk and over HTTP, in turn, so that
// the browser's state is alike for each.
const loadPages = [
  { name: "empty page", file: join(work, "empty.html"), url: `${workServer.url}empty.html` },
  ...["strip280", "strip240"].map((name) => ({ name, file: join(site, `${name}.html`), url: `${server.url}${name}.html` })),
  ...MadePages.map((pages) => ({
    name: `made page of ${pages} busy ${pages === 1 ? "page" : "pages"}`, file: join(work, `busy${pages}.html`),
    url: `${workServer.url}busy${pages}.html`,
  })),
];
{
  // Round after round of one load of each, so that a busy machine slows
  // them alike; the first round warms the caches and is not counted.
  const page = await browser.context.newPage();
  const firstFrame = async (url) => {
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.stripPage?.firstFrameAt !== null);
    return page.evaluate(() => window.stripPage.firstFrameAt);
  };
  // From disk first, then over HTTP: a change of site between loads would
  // start each in a fresh renderer.
  for (const [key, url] of [["fromDisk", (entry) => pathToFileURL(entry.file).href], ["overHttp", (entry) => entry.url]]) {
    for (const entry of loadPages) entry[key] = [];
    for (let round = 0; round <= 2 * Loads; ++round) {
      for (const entry of loadPages) {
        const at = await firstFrame(`${url(entry)}?${round}`);
        if (round > 0) entry[key].push(at);
      }
    }
  }
  await page.close();
  const [empty] = loadPages;
  const share = (entry, key) => (median(entry[key]) - median(empty[key])).toFixed(1);
  console.log("page load to first frame (median; own share over the empty page):");
  for (const entry of loadPages) {
    const bytes = readFileSync(entry.file);
    const own = entry === empty ? "" : `, own share ${share(entry, "fromDisk")} ms from disk, ${share(entry, "overHttp")} ms over HTTP`;
    console.log(`  ${entry.name}: from disk ${loadLine(entry.fromDisk)}; over HTTP ${loadLine(entry.overHttp)}${own}`);
    if (entry !== empty) console.log(`    ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} bytes gzip-compressed`);
  }
  const size = (pages) => readFileSync(join(work, `busy${pages}.html`)).length;
  console.log(`  a made page grows by ${((size(10) - size(1)) / 9).toFixed(0)} bytes a page from 1 to 10 pages, ` +
    `${((size(99) - size(1)) / 98).toFixed(0)} bytes a page from 1 to 99`);
}

for (const program of process.env.WEB_BENCH_LOADS_ONLY ? [] : ["strip280", "strip240"]) {
  const bytes = readFileSync(join(site, `${program}.html`));
  const page = await browser.context.newPage();
  const { fromDisk, overHttp } = loadPages.find((entry) => entry.name === program);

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
    await page.waitForFunction(() => window.stripMaker.loaded === window.stripMaker.shown);
    const frame = await (await page.$("#program")).contentFrame();
    await frame.waitForFunction(() => window.stripPage?.firstFrameAt !== null);
    drops.push((await frame.evaluate(() => performance.timeOrigin + window.stripPage.firstFrameAt)) - droppedAt);
    empty.push(await page.evaluate(() => new Promise((done) => {
      // As the maker shows its program: a frame's srcdoc.
      const frame = document.createElement("iframe");
      const at = performance.now();
      frame.addEventListener("load", () => {
        done(performance.now() - at);
        frame.remove();
      });
      frame.srcdoc = "<!doctype html><title>empty</title>";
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
await workServer.close();
rmSync(work, { recursive: true, force: true });
