// The browser build in headless Chromium, served by a plain static server on
// 127.0.0.1: each program's screen pixel for pixel against the picture tool's
// view of the same offset, keys, bursts, the two ways out, restart, scrolling,
// scaling.
//
//   node tests/web/browser_test.mjs <site folder> <artpng> <source folder>
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { gzipSync } from "node:zlib";
import { join, resolve } from "node:path";

import { launchChromium } from "./browser.mjs";
import { serveFolder } from "./static_server.mjs";

const [site, artpng, sourceFolder] = process.argv.slice(2).map((path) => resolve(path));
if (!site || !artpng || !sourceFolder) {
  console.error("usage: node browser_test.mjs <site folder> <artpng> <source folder>");
  process.exit(2);
}

const Programs = {
  strip280: { panStep: 1, maxOffset: 199 },
  strip240: { panStep: 2, maxOffset: 159 },
};

const pictures = mkdtempSync(join(tmpdir(), "strip-views-"));
const viewCache = new Map();

// The picture tool's PNG of a program's screen at a view offset, as base64.
function viewPicture(program, offset) {
  const key = `${program}-${offset}`;
  if (!viewCache.has(key)) {
    const out = join(pictures, `${key}.png`);
    execFileSync(artpng, ["view", join(sourceFolder, "programs", program, "art", "strip.txt"), String(offset), out]);
    viewCache.set(key, readFileSync(out).toString("base64"));
  }
  return viewCache.get(key);
}

let server;
let browser;

before(async () => {
  server = await serveFolder(site);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(pictures, { recursive: true, force: true });
});

async function openProgram(program, { url = server.url, viewport } = {}) {
  const page = await browser.context.newPage();
  if (viewport) await page.setViewportSize(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${url}${program}.html`);
  await page.waitForFunction(() => window.stripPage?.waits > 0, null, { timeout: 15000 });
  assert.deepEqual(errors, []);
  return page;
}

// Presses a key and waits until the program is back waiting for the next
// one (or has ended).
async function press(page, key, count = 1) {
  for (let i = 0; i < count; ++i) {
    const waits = await page.evaluate(() => window.stripPage.waits);
    await page.keyboard.press(key);
    await page.waitForFunction((before) => window.stripPage.waits > before || !window.stripPage.running, waits);
  }
}

// Counts the canvas pixels that differ from the PNG's, leaving out the
// rectangles in skip ({x, y, width, height}).
async function differingPixels(page, pngBase64, skip = []) {
  return page.evaluate(async ({ pngBase64, skip }) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${pngBase64}`;
    await picture.decode();
    const canvas = document.getElementById("screen");
    if (picture.width !== canvas.width || picture.height !== canvas.height) {
      return `picture ${picture.width} x ${picture.height}, canvas ${canvas.width} x ${canvas.height}`;
    }
    const scratch = document.createElement("canvas");
    scratch.width = picture.width;
    scratch.height = picture.height;
    const scratchContext = scratch.getContext("2d");
    scratchContext.drawImage(picture, 0, 0);
    const want = scratchContext.getImageData(0, 0, scratch.width, scratch.height).data;
    const have = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        if (skip.some((r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)) continue;
        const at = 4 * (y * canvas.width + x);
        if (have[at] !== want[at] || have[at + 1] !== want[at + 1] || have[at + 2] !== want[at + 2]) ++count;
      }
    }
    return count;
  }, { pngBase64, skip });
}

async function assertShowsView(page, program, offset, skip) {
  assert.equal(await differingPixels(page, viewPicture(program, offset), skip), 0, `${program} at view offset ${offset}`);
}

// The RGB of the canvas pixel at x, y.
function pixel(page, x, y) {
  return page.evaluate(({ x, y }) => {
    const data = document.getElementById("screen").getContext("2d").getImageData(x, y, 1, 1).data;
    return (data[0] << 16) | (data[1] << 8) | data[2];
  }, { x, y });
}

for (const [program, { panStep, maxOffset }] of Object.entries(Programs)) {
  describe(program, () => {
    test("the first screen is the picture tool's view at offset 0, 640 x 400", async () => {
      const page = await openProgram(program);
      assert.deepEqual(await page.evaluate(() => [screen.width > 0, document.getElementById("screen").width,
        document.getElementById("screen").height]), [true, 640, 400]);
      await assertShowsView(page, program, 0);
      await page.close();
    });

    test("Right and Left, one at a time, show the views at the offsets reached", async () => {
      const page = await openProgram(program);
      // Along the strip, to the clamp at its end, and back: strip240's way
      // back runs through odd offsets.
      const steps = [
        ["ArrowRight", 3, 3 * panStep],
        ["KeyM", 1, 3 * panStep],  // lower-case m: nothing
        ["Shift+KeyM", 1, 4 * panStep],
        ["ArrowRight", 200, maxOffset],
        ["ArrowLeft", 1, maxOffset - panStep],
        ["Shift+KeyK", 2, maxOffset - 3 * panStep],
        ["ArrowLeft", 200, 0],
      ];
      for (const [key, count, offset] of steps) {
        await press(page, key, count);
        await assertShowsView(page, program, offset);
      }
      await page.close();
    });

    test("a burst of keys between two polls moves the view once", async () => {
      const page = await openProgram(program);
      const before = await page.evaluate(() => window.stripPage.waits);
      await page.evaluate(() => {
        const canvas = document.getElementById("screen");
        for (let i = 0; i < 6; ++i) {
          canvas.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", code: "ArrowRight", bubbles: true, cancelable: true }));
        }
      });
      await page.waitForFunction((b) => window.stripPage.waits > b, before);
      await assertShowsView(page, program, panStep);
      await page.close();
    });

    test("Esc leaves the exit screen, exit status 0, and a blinking cursor", async () => {
      const page = await openProgram(program);
      await press(page, "ArrowRight", 2);
      await press(page, "Escape");
      await page.waitForFunction(() => window.stripPage.exitStatus !== null);
      assert.equal(await page.evaluate(() => window.stripPage.exitStatus), 0);
      assert.match(await page.textContent("#status"), /exit status 0/);
      assert.equal(await page.isVisible("#restart"), true);
      // The credit line in dark grey on black from the top-left corner; the
      // rest of the screen is blank.
      const firstRow = await page.evaluate(() => {
        const data = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 16).data;
        const colours = new Set();
        for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        return [...colours].sort((a, b) => a - b);
      });
      assert.deepEqual(firstRow, [0x000000, 0x555555]);
      // The cursor (shape 0506h: scan lines 5 and 6) at the start of the
      // second row, blinking in the colour of its cell: a blank cleared in
      // the start-up attribute, light grey on black.
      const seen = new Set();
      for (let i = 0; i < 30 && seen.size < 2; ++i) {
        seen.add(await pixel(page, 3, 16 + 5));
        await page.waitForTimeout(25);
      }
      assert.deepEqual([...seen].sort((a, b) => a - b), [0x000000, 0xaaaaaa]);
      await page.close();
    });

    for (const [way, action] of [
      ["Ctrl+C", (page) => page.keyboard.press("Control+KeyC")],
      ["Ctrl+Pause", (page) => page.keyboard.press("Control+Pause")],
      ["the button", (page) => page.click("#break")],
    ]) {
      test(`Ctrl-Break by ${way} leaves the view with "^C" and exit status 255`, async () => {
        const page = await openProgram(program);
        await press(page, "ArrowRight", 3);
        await action(page);
        await page.waitForFunction(() => window.stripPage.exitStatus !== null);
        assert.equal(await page.evaluate(() => window.stripPage.exitStatus), 255);
        assert.match(await page.textContent("#status"), /exit status 255/);
        // The view stays, but for "^" and "C" over its two top-left cells.
        const caret = { x: 0, y: 0, width: 16, height: 16 };
        await assertShowsView(page, program, 3 * panStep, [caret]);
        assert.notEqual(await differingPixels(page, viewPicture(program, 3 * panStep)), 0);
        await page.close();
      });
    }

    test("restart runs the program again from its first screen", async () => {
      const page = await openProgram(program);
      await press(page, "ArrowRight", 4);
      await press(page, "Escape");
      await page.waitForFunction(() => window.stripPage.exitStatus === 0);
      const waits = await page.evaluate(() => window.stripPage.waits);
      await page.click("#restart");
      await page.waitForFunction((b) => window.stripPage.waits > b, waits);
      assert.equal(await page.evaluate(() => window.stripPage.running), true);
      assert.equal(await page.isVisible("#restart"), false);
      await assertShowsView(page, program, 0);
      await press(page, "ArrowRight");
      await assertShowsView(page, program, panStep);
      await page.close();
    });
  });
}

describe("the page", () => {
  test("the screen takes the keys when the page opens and when clicked, and they never scroll the page", async () => {
    const page = await openProgram("strip280", { viewport: { width: 500, height: 300 } });
    // The screen has the keys from the start, and again when clicked.
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press("ArrowRight");
    await assertShowsView(page, "strip280", 0);
    await page.click("#screen");
    await page.evaluate(() => window.scrollTo(0, 0));
    for (const key of ["ArrowDown", "ArrowRight", "PageDown", "Space", "End", "ArrowLeft"]) await press(page, key);
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    await page.close();
  });

  test("on a high-DPI screen the canvas keeps 640 x 400 pixels, shown at a whole scale", async () => {
    const highDpi = await launchChromium({ deviceScaleFactor: 2, viewport: { width: 1400, height: 1000 } });
    const page = await highDpi.context.newPage();
    await page.goto(`${server.url}strip240.html`);
    await page.waitForFunction(() => window.stripPage?.waits > 0);
    const [ratio, width, cssWidth, cssHeight] = await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      const box = canvas.getBoundingClientRect();
      return [window.devicePixelRatio, canvas.width, box.width, box.height];
    });
    assert.equal(ratio, 2);
    assert.equal(width, 640);
    const scale = (cssWidth * ratio) / 640;
    assert.equal(Number.isInteger(scale) && scale >= 1, true, `scale ${scale}`);
    assert.equal((cssHeight * ratio) / 400, scale);
    await assertShowsView(page, "strip240", 0);
    // What the screen shows: each canvas pixel as a block of scale x scale
    // device pixels of its own colour, nothing smoothed (the top-left
    // 160 x 100 canvas pixels, a title's edges among them).
    const box = await page.evaluate(() => {
      const r = document.getElementById("screen").getBoundingClientRect();
      return { x: r.x, y: r.y };
    });
    const shot = await page.screenshot({ clip: { x: box.x, y: box.y, width: 160 / ratio * scale, height: 100 / ratio * scale } });
    const mismatches = await page.evaluate(async ({ shot, scale }) => {
      const picture = new Image();
      picture.src = `data:image/png;base64,${shot}`;
      await picture.decode();
      const scratch = document.createElement("canvas");
      scratch.width = picture.width;
      scratch.height = picture.height;
      const scratchContext = scratch.getContext("2d");
      scratchContext.drawImage(picture, 0, 0);
      const shown = scratchContext.getImageData(0, 0, scratch.width, scratch.height).data;
      const drawn = document.getElementById("screen").getContext("2d").getImageData(0, 0, 160, 100).data;
      let count = 0;
      for (let y = 0; y < scratch.height; ++y) {
        for (let x = 0; x < scratch.width; ++x) {
          const a = 4 * (y * scratch.width + x);
          const b = 4 * (Math.floor(y / scale) * 160 + Math.floor(x / scale));
          if (shown[a] !== drawn[b] || shown[a + 1] !== drawn[b + 1] || shown[a + 2] !== drawn[b + 2]) ++count;
        }
      }
      return count;
    }, { shot: shot.toString("base64"), scale });
    assert.equal(mismatches, 0);
    await highDpi.close();
  });

  test("a server that does not know the wasm type serves it too", async () => {
    const plain = await serveFolder(site, { wasmType: "application/octet-stream" });
    const page = await openProgram("strip240", { url: plain.url });
    await press(page, "ArrowRight");
    await assertShowsView(page, "strip240", 2);
    await page.close();
    await plain.close();
  });

  test("each program's page with its code and art stays under 300 KB, 100 KB compressed", () => {
    for (const program of Object.keys(Programs)) {
      const files = [`${program}.html`, `${program}.js`, `${program}.wasm`, "web.js", "web.css"];
      const bytes = files.map((file) => readFileSync(join(site, file)));
      const size = bytes.reduce((sum, b) => sum + b.length, 0);
      const compressed = bytes.reduce((sum, b) => sum + gzipSync(b, { level: 9 }).length, 0);
      assert.ok(size < 300 * 1024, `${program}: ${size} bytes`);
      assert.ok(compressed < 100 * 1024, `${program}: ${compressed} bytes compressed`);
    }
  });

  test("the index page links both programs with their pictures", async () => {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    const links = await page.$$eval("a[href$='.html']", (as) => as.map((a) => a.getAttribute("href")));
    assert.deepEqual(links.filter((href) => href.startsWith("strip")), ["strip280.html", "strip240.html"]);
    const loaded = await page.$$eval("img", (images) => images.map((image) => image.complete && image.naturalWidth === 640));
    assert.deepEqual(loaded, [true, true]);
    await page.close();
  });
});
