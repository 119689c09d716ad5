// The browser build in headless Chromium, served by a plain static server on
// 127.0.0.1 and opened from disk: each program's screen pixel for pixel
// against the picture tool's view of the same offset, keys, bursts, the two
// ways out, restart, scrolling, scaling; phones and tablets (sizes, swipes
// slow and fast, the key buttons, none up and down, a wheel left to the
// page, a swipe on the exit screen), held buttons' repeats, swipes in frames
// with no room, blocked scripts, embedding, focus, the page's words (the
// file's own, read without its script) and screen text, and the one-file
// page with another program's data.
//
//   node tests/web/browser_test.mjs <site folder> <artpng> <source folder>
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { deflateRawSync, gzipSync, inflateRawSync } from "node:zlib";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { differingPixels, launchChromium, touch } from "./browser.mjs";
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

async function openProgram(program, { url = server.url, viewport, context = browser.context } = {}) {
  const page = await context.newPage();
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

// Which key buttons shown can be pressed, by id.
function keyButtonsOn(page) {
  return page.$$eval("#keys button:not(#restart):not([hidden])", (buttons) => Object.fromEntries(buttons.map((b) => [b.id, !b.disabled])));
}

async function assertShowsView(page, program, offset, skip, what = "") {
  assert.equal(await differingPixels(page, viewPicture(program, offset), skip), 0, `${program} at view offset ${offset} ${what}`);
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
      assert.deepEqual(await keyButtonsOn(page), { "key-left": false, "key-right": false, "key-esc": false, break: false });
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
      assert.deepEqual(await keyButtonsOn(page), { "key-left": true, "key-right": true, "key-esc": true, break: true });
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

  test("at fractional and high device pixel ratios the snapped device-pixel box is a whole multiple of 640 x 400", async () => {
    const cases = [
      [1.5, 800, 640], [1.5, 500, 300], [1.5, 2000, 1600], [3, 500, 300], [2, 1400, 1000], [1.25, 1000, 800],
    ];
    for (const [ratio, width, height] of cases) {
      const scaled = await launchChromium({ screenScaleFactor: ratio, viewport: { width, height } });
      const page = await openProgram("strip280", { context: scaled.context });
      const box = await page.evaluate(() => new Promise((done) => {
        const observer = new ResizeObserver((entries) => {
          const size = entries[0].devicePixelContentBoxSize[0];
          done([size.inlineSize, size.blockSize]);
          observer.disconnect();
        });
        observer.observe(document.getElementById("screen"), { box: "device-pixel-content-box" });
      }));
      assert.equal(await page.evaluate(() => window.devicePixelRatio), ratio);
      const scale = box[0] / 640;
      assert.ok(Number.isInteger(scale) && scale >= 1 && box[1] === 400 * scale,
        `ratio ${ratio} at ${width} x ${height}: device-pixel box ${box[0]} x ${box[1]}`);
      assert.equal(await page.evaluate(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth), true);
      await page.close();
      await scaled.close();
    }
  });

  test("a window narrower than the screen at one device pixel a pixel shrinks it, never scrolling sideways", async () => {
    const page = await openProgram("strip240", { viewport: { width: 420, height: 500 } });
    const [width, scrollWidth, clientWidth] = await page.evaluate(() => [
      document.getElementById("screen").getBoundingClientRect().width,
      document.documentElement.scrollWidth, document.documentElement.clientWidth]);
    assert.ok(width <= clientWidth && scrollWidth <= clientWidth, `screen ${width}, page ${scrollWidth} in ${clientWidth}`);
    await assertShowsView(page, "strip240", 0);
    await page.close();
  });

  test("each program is one file under 250 KB, 90 KB compressed, that asks for nothing else", async () => {
    for (const program of Object.keys(Programs)) {
      const bytes = readFileSync(join(site, `${program}.html`));
      assert.ok(bytes.length < 250 * 1000, `${program}: ${bytes.length} bytes`);
      const compressed = gzipSync(bytes, { level: 9 }).length;
      assert.ok(compressed < 90 * 1000, `${program}: ${compressed} bytes compressed`);
      const page = await browser.context.newPage();
      const requests = [];
      page.on("request", (request) => requests.push(request.url()));
      await page.goto(`${server.url}${program}.html`);
      await page.waitForFunction(() => window.stripPage?.waits > 0);
      assert.deepEqual(requests, [`${server.url}${program}.html`]);
      await page.close();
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

// The screen's 80 x 25 characters at a view offset, from the art's glyph
// layers: each page gives its first columns to the strip.
function viewText(program, offset) {
  const folder = join(sourceFolder, "programs", program, "art");
  const rows = Array.from({ length: 25 }, () => "");
  for (const line of readFileSync(join(folder, "strip.txt"), "utf8").split("\n")) {
    const [word, file, columns] = line.split(/\s+/);
    if (word !== "page:") continue;
    const lines = readFileSync(join(folder, file), "utf8").split("\n");
    const glyphs = lines.slice(lines.indexOf("glyphs:") + 1, lines.indexOf("glyphs:") + 26);
    glyphs.forEach((row, r) => { rows[r] += [...row].slice(0, Number(columns)).join(""); });
  }
  return rows.map((row) => [...row].slice(offset, offset + 80).join("")).join("\n");
}

describe("the page's words", () => {
  test("a heading with the name and credit line, a site link on the site's pages only, the canvas named and described", async () => {
    for (const program of Object.keys(Programs)) {
      const page = await openProgram(program);
      const words = await page.evaluate(() => ({
        heading: document.querySelector("h1").textContent,
        credit: document.getElementById("program-credit").textContent,
        title: document.title,
        link: document.querySelector("a[href='index.html']")?.textContent ?? null,
        label: document.getElementById("screen").getAttribute("aria-label"),
        description: document.getElementById(document.getElementById("screen").getAttribute("aria-describedby"))?.textContent ?? "",
      }));
      assert.equal(words.heading, program);
      assert.match(words.credit, /QuiNDAX/);
      assert.match(words.title, new RegExp(program));
      assert.notEqual(words.link, null);
      assert.match(words.label, new RegExp(`screen of ${program}`));
      assert.match(words.description, /80 × 25/);
      await page.close();
    }
    // The kit page travels alone: no link back.
    const kitPage = readFileSync(join(site, "..", "kit", "page.html"), "utf8");
    assert.equal(kitPage.includes("index.html"), false);
  });

  test("the title, description and link-preview properties are in the file, read without running its script", async () => {
    const page = await browser.context.newPage();
    await page.goto(`${server.url}index.html`);
    for (const program of Object.keys(Programs)) {
      const words = await page.evaluate(async (file) => {
        const text = await (await fetch(file)).text();
        const parsed = new DOMParser().parseFromString(text, "text/html");
        const meta = (key) => parsed.querySelector(`meta[name="${key}"], meta[property="${key}"]`)?.getAttribute("content");
        return {
          title: parsed.title, description: meta("description"),
          og: [meta("og:title"), meta("og:description"), meta("og:type")],
          heading: parsed.querySelector("h1").textContent,
          facts: parsed.getElementById("program-facts").textContent,
          date: parsed.querySelector("#program-facts time").getAttribute("datetime"),
        };
      }, `${program}.html`);
      const title = `${program}: THiZ VaNTiLORE WUZ CoDED BY QuiNDAX - ANSi BY QuiNDAX`;
      const description = `${title}. Title: ${program}. Author: QuiNDAX. Group: NiGHTSHiFT. Date: 18 December 2026.`;
      assert.deepEqual(words, {
        title, description, og: [title, description, "website"],
        heading: program, facts: "NiGHTSHiFT, 18 December 2026", date: "2026-12-18",
      });
    }
    await page.close();
  });

  test("the page holds the screen's text, equal to the screen's characters, after the keys stop", async () => {
    for (const [program, { panStep }] of Object.entries(Programs)) {
      const page = await openProgram(program);
      await page.waitForFunction(() => window.stripPage.screenText !== "");
      assert.equal(await page.textContent("#screen-text"), viewText(program, 0));
      await press(page, "ArrowRight", 5);
      await page.waitForFunction((want) => document.getElementById("screen-text").textContent === want,
        viewText(program, 5 * panStep), { timeout: 5000 }).catch(() => {});
      assert.equal(await page.textContent("#screen-text"), viewText(program, 5 * panStep));
      // Not a live region: a screen reader reads it when asked.
      assert.equal(await page.evaluate(() => document.getElementById("screen-text").closest("[aria-live],[role=status]")), null);
      await page.close();
    }
  });
});

describe("keys", () => {
  test("keys pressed before the program has loaded are kept in order, without an error", async () => {
    // Keys dispatched by a script that runs right after the page's own,
    // while the WebAssembly is still compiling.
    for (const [keys, panned, running] of [
      [["ArrowRight", "Escape"], 0, false],
      [["Escape", "ArrowRight"], 1, true],
    ]) {
      const page = await browser.context.newPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.route("**/strip280.html", async (route) => {
        const response = await route.fetch();
        // The program may not start before the keys are in: on a loaded
        // machine the compile can finish while the page is still parsed.
        const gate = `<script>{ const opened = new Promise((open) => { window.openGate = open; });
          for (const name of ["instantiate", "compile", "instantiateStreaming", "compileStreaming"]) {
            const call = WebAssembly[name];
            if (call) WebAssembly[name] = (...args) => opened.then(() => call.apply(WebAssembly, args));
          } }</script>`;
        const early = `<script>for (const key of ${JSON.stringify(keys)}) document.getElementById("screen").dispatchEvent(
            new KeyboardEvent("keydown", { key, code: key, bubbles: true, cancelable: true }));
          window.keysBeforeStart = window.stripPage.waits; window.openGate();</script>`;
        const body = (await response.text()).replace("<head>", `<head>${gate}`).replace("</body>", `${early}</body>`);
        await route.fulfill({ response, body });
      });
      await page.goto(`${server.url}strip280.html`);
      await page.waitForFunction(() => window.stripPage.waits > 0 || window.stripPage.exitStatus !== null);
      await page.waitForFunction(() => !window.stripPage.running || window.stripPage.waits > 1, null, { timeout: 3000 }).catch(() => {});
      assert.deepEqual(errors, []);
      assert.equal(await page.evaluate(() => window.keysBeforeStart), 0);
      assert.equal(await page.evaluate(() => window.stripPage.running), running, keys.join(", "));
      if (running) await assertShowsView(page, "strip280", panned);
      await page.close();
    }
  });

  test("20,000 keys then Escape in one task end the program: the oldest keys are the ones dropped", async () => {
    const page = await openProgram("strip280");
    await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      for (let i = 0; i < 20000; ++i) {
        canvas.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", code: "ArrowRight", bubbles: true, cancelable: true }));
      }
      canvas.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", code: "Escape", bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => window.stripPage.exitStatus !== null, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.stripPage.exitStatus), 0);
    await page.close();
  });

  test("the screen says when it lacks the keys, and a click gives them back", async () => {
    const page = await openProgram("strip280");
    assert.equal(await page.isVisible("#focus-hint"), false);
    await page.evaluate(() => document.activeElement.blur());
    assert.equal(await page.isVisible("#focus-hint"), true);
    assert.equal(await page.textContent("#focus-hint"), "click here for the keys");
    assert.match(await page.textContent("#status"), /does not have the keys/);
    await page.keyboard.press("ArrowRight");
    await assertShowsView(page, "strip280", 0);
    await page.click("#focus-hint");
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    assert.equal(await page.isVisible("#focus-hint"), false);
    assert.doesNotMatch(await page.textContent("#status"), /keys/);
    await press(page, "ArrowRight");
    await assertShowsView(page, "strip280", 1);
    await page.close();
  });
});

describe("one file", () => {
  test("opened from disk, alone in its folder, it shows the picture tool's views", async () => {
    const folder = mkdtempSync(join(tmpdir(), "strip-alone-"));
    try {
      for (const [program, { panStep }] of Object.entries(Programs)) {
        copyFileSync(join(site, `${program}.html`), join(folder, `${program}.html`));
        const page = await openProgram(program, { url: `${pathToFileURL(folder).href}/` });
        await assertShowsView(page, program, 0);
        await press(page, "ArrowRight", 3);
        await assertShowsView(page, program, 3 * panStep);
        await page.close();
        rmSync(join(folder, `${program}.html`));
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("strip280's page with strip240's program data is strip240", async () => {
    const folder = mkdtempSync(join(tmpdir(), "strip-block-"));
    try {
      const begin = "<!--BEGIN STRIP PROGRAM DATA-->";
      const end = "<!--END STRIP PROGRAM DATA-->";
      const block = (text) => text.slice(text.indexOf(begin), text.indexOf(end) + end.length);
      const strip280 = readFileSync(join(site, "strip280.html"), "utf8");
      const strip240 = readFileSync(join(site, "strip240.html"), "utf8");
      writeFileSync(join(folder, "other.html"), strip280.replace(block(strip280), block(strip240)));
      const page = await openProgram("other", { url: `${pathToFileURL(folder).href}/` });
      assert.equal(await page.textContent("h1"), "strip240");
      await assertShowsView(page, "strip240", 0);
      await press(page, "ArrowRight", 100);
      await assertShowsView(page, "strip240", 159);
      await press(page, "ArrowLeft");
      await assertShowsView(page, "strip240", 157);
      await page.close();
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("the page says what is wrong with its program data", async () => {
    const folder = mkdtempSync(join(tmpdir(), "strip-damaged-"));
    try {
      const strip280 = readFileSync(join(site, "strip280.html"), "utf8");
      const data = /(<script type="application\/octet-stream" id="program-data">\n)([A-Za-z0-9+/=\s]+)(<\/script>)/;
      const code = /(<script type="application\/octet-stream" id="program-code">\n)([A-Za-z0-9+/=\s]+)(<\/script>)/;
      // The block is raw deflate in base64.
      const block = inflateRawSync(Buffer.from(strip280.match(data)[2], "base64"));
      // Where the block's header gives its capacity, as the layout says it.
      const layout = readFileSync(join(sourceFolder, "programs", "kit", "kit_block.h"), "utf8");
      const capacityAt = Number(layout.match(/constexpr int MaxPagesAt = (\d+);/)[1]);
      const capacity = block[capacityAt] | (block[capacityAt + 1] << 8);
      const packed = (bytes) => deflateRawSync(bytes).toString("base64");
      const withBlock = (bytes) => strip280.replace(data, `$1${packed(bytes)}\n$3`);
      const otherCapacity = Buffer.from(block);
      otherCapacity[capacityAt] = 4;
      otherCapacity[capacityAt + 1] = 0;
      const longer = Buffer.concat([block, Buffer.alloc(1 << 20)]);  // past any program's block
      const versionAt = Number(layout.match(/constexpr int VersionAt = (\d+);/)[1]);
      const version = Number(layout.match(/constexpr int LayoutVersion = (\d+);/)[1]);
      const otherVersion = Buffer.from(block);
      otherVersion[versionAt] = 1;
      otherVersion[versionAt + 1] = 0;
      const cases = [
        ["base64 with a bad character", strip280.replace(data, "$1QUJD*$3"), /program data is not readable base64/],
        ["damaged data", strip280.replace(data, "$1QUJD$3"), /program data is damaged/],
        ["a block longer than the program's", withBlock(longer),
         new RegExp(`program data is ${longer.length} bytes, longer than the \\d+ bytes of this page's program's data block`)],
        // 64 MiB of zeros from a few kilobytes: the page stops unpacking at 16 MiB.
        ["data that unpacks without end", withBlock(Buffer.alloc(64 << 20)),
         /program data is more than 16777216 bytes, longer than any program's data block/],
        ["a block of another layout version", withBlock(otherVersion),
         new RegExp(`program data has layout version 1; this page's program reads version ${version}`)],
        ["a block of another capacity", withBlock(otherCapacity),
         new RegExp(`program data is made for a program of 4 pages; this page's program holds ${capacity}`)],
        ["damaged program code", strip280.replace(code, "$1QUJD$3"), /program code is damaged/],
        ["program code that is no WebAssembly", strip280.replace(code, `$1${packed(Buffer.from("not a program"))}\n$3`),
         /program code is damaged/],
        ["a browser without DecompressionStream",
         strip280.replace("<head>", "<head><script>delete window.DecompressionStream;</script>"),
         /^strip280 could not start: this page needs scripts, WebAssembly and DecompressionStream, and this browser lacks DecompressionStream$/],
      ];
      for (const [what, text, message] of cases) {
        writeFileSync(join(folder, "damaged.html"), text);
        const page = await browser.context.newPage();
        const errors = [];
        page.on("pageerror", (error) => errors.push(error.message));
        await page.goto(`${pathToFileURL(folder).href}/damaged.html`);
        await page.waitForFunction(() => /could not start/.test(document.getElementById("status").textContent));
        assert.match(await page.textContent("#status"), message, what);
        assert.deepEqual(errors, [], what);
        await page.close();
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

// Waits (a few seconds at most) until the screen's text is that of the view
// at the offset and the program waits with nothing left to hand it.
async function settles(page, program, offset) {
  await page.waitForFunction((want) => window.stripPage.screenText === want && window.stripPage.idle !== false,
    viewText(program, offset), { timeout: 3000 }).catch(() => {});
}

async function waitForNextPoll(page, waits) {
  await page.waitForFunction((before) => window.stripPage.waits > before || !window.stripPage.running, waits);
}

describe("phones and tablets", () => {
  const Devices = [
    { name: "a phone upright", viewport: { width: 390, height: 844 }, ratio: 3 },
    { name: "a phone on its side", viewport: { width: 844, height: 390 }, ratio: 3 },
    { name: "a tablet", viewport: { width: 768, height: 1024 }, ratio: 2 },
  ];
  for (const { name, viewport, ratio } of Devices) {
    test(`on ${name} (${viewport.width} x ${viewport.height}, ratio ${ratio}) the screen's size, the keys, swipes and buttons`, async () => {
      const device = await launchChromium({ viewport, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
      try {
        for (const [program, { panStep, maxOffset }] of Object.entries(Programs)) {
          const page = await openProgram(program, { context: device.context });
          const layout = await page.evaluate(() => {
            const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
            return {
              screen: box("screen"),
              buttons: [...document.querySelectorAll("#keys button:not([hidden])")].map((b) => b.getBoundingClientRect().toJSON()),
              scrollWidth: document.documentElement.scrollWidth,
              clientWidth: document.documentElement.clientWidth,
              hint: document.getElementById("touch-hint").hidden ? "" : document.getElementById("touch-hint").textContent,
            };
          });
          const { screen } = layout;
          if (viewport.width === 390) assert.equal(screen.width, 390);
          if (viewport.width === 844) {
            assert.ok(screen.height >= 351 && screen.bottom <= viewport.height && screen.right <= viewport.width, JSON.stringify(screen));
          }
          if (viewport.width === 768) assert.equal(screen.width, 640);
          assert.ok(Math.abs(screen.width / screen.height - 1.6) < 0.01, "16:10");
          assert.ok(layout.scrollWidth <= layout.clientWidth, `page ${layout.scrollWidth} wide in ${layout.clientWidth}`);
          assert.equal(layout.buttons.length, 4);
          for (const button of layout.buttons) {
            assert.ok(button.width >= 44 && button.height >= 44, JSON.stringify(button));
            if (viewport.width > viewport.height) assert.ok(button.left >= screen.right, "beside the screen");
            else assert.ok(button.top >= screen.bottom, "below the screen");
          }
          assert.match(layout.hint, /Swipe/);

          // A swipe to the left pans right, a step for each 1/40 of the
          // screen's width.
          const finger = await touch(page);
          const step = screen.width / 40;
          const y = screen.top + screen.height / 2;
          let x = screen.left + screen.width * 0.8;
          await finger.start(x, y);
          for (let i = 0; i < 3; ++i) {
            const waits = await page.evaluate(() => window.stripPage.waits);
            x -= step * 1.01;
            await finger.move(x, y);
            await waitForNextPoll(page, waits);
          }
          await assertShowsView(page, program, 3 * panStep);
          // Five steps in one move: five pans, one a poll.
          x -= step * 5.01;
          await finger.move(x, y);
          await settles(page, program, 8 * panStep);
          await assertShowsView(page, program, 8 * panStep);
          // And back to the right: the Left key.
          let waits = await page.evaluate(() => window.stripPage.waits);
          x += step * 1.2;  // past the fraction of a step left over
          await finger.move(x, y);
          await waitForNextPoll(page, waits);
          await finger.end();
          await finger.detach();
          await assertShowsView(page, program, 7 * panStep);

          // The buttons: Right and Left one tap each, Right held.
          for (const [id, offset] of [["#key-right", 8 * panStep], ["#key-left", 7 * panStep]]) {
            waits = await page.evaluate(() => window.stripPage.waits);
            await page.tap(id);
            await waitForNextPoll(page, waits);
            await assertShowsView(page, program, offset);
          }
          const right = layout.buttons[1];
          const held = await touch(page);
          const keysBefore = await page.evaluate(() => window.stripPage.touchKeys);
          await held.start(right.left + right.width / 2, right.top + right.height / 2);
          await page.waitForTimeout(1050);
          await held.end();
          await held.detach();
          await page.waitForTimeout(150);
          const repeated = (await page.evaluate(() => window.stripPage.touchKeys)) - keysBefore;
          assert.ok(repeated >= 4 && repeated <= 8, `${repeated} keys from a held button`);
          await assertShowsView(page, program, Math.min(maxOffset, (7 + repeated) * panStep));
          // Esc leaves.
          await page.tap("#key-esc");
          await page.waitForFunction(() => window.stripPage.exitStatus !== null);
          assert.equal(await page.evaluate(() => window.stripPage.exitStatus), 0);
          await page.close();
        }
        // Ctrl-Break by its button.
        const page = await openProgram("strip240", { context: device.context });
        await page.tap("#key-right");
        await page.waitForFunction(() => window.stripPage.waits > 1);
        await page.tap("#break");
        await page.waitForFunction(() => window.stripPage.exitStatus !== null);
        assert.equal(await page.evaluate(() => window.stripPage.exitStatus), 255);
        assert.equal(await page.isVisible("#focus-hint"), false);
        await page.close();
      } finally {
        await device.close();
      }
    });
  }

  test("a fast swipe pans as far as the finger moved: half the screen's width in 4, 10 and 20 moves", async () => {
    const device = await launchChromium({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      const page = await openProgram("strip240", { context: device.context });
      const screen = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
      const y = screen.top + screen.height / 2;
      for (const moves of [4, 10, 20]) {
        // Leftwards then back, each way 20.2 steps, the moves sent without
        // waiting for the program in between.
        for (const [from, direction, offset] of [[0.9, -1, 40], [0.1, 1, 0]]) {
          const finger = await touch(page);
          const keysBefore = await page.evaluate(() => window.stripPage.touchKeys);
          let x = screen.left + screen.width * from;
          await finger.start(x, y);
          const sent = [];
          for (let i = 0; i < moves; ++i) {
            x += (direction * screen.width * 0.505) / moves;
            sent.push(finger.move(x, y));
          }
          await Promise.all(sent);
          await finger.end();
          await finger.detach();
          await settles(page, "strip240", offset);
          assert.equal((await page.evaluate(() => window.stripPage.touchKeys)) - keysBefore, 20, `${moves} moves`);
          await assertShowsView(page, "strip240", offset, [], `${moves} moves`);
        }
      }
      // Typed keys arriving together still count once.
      await page.evaluate(() => {
        const canvas = document.getElementById("screen");
        for (let i = 0; i < 5; ++i) {
          canvas.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", code: "ArrowRight", bubbles: true, cancelable: true }));
        }
      });
      await settles(page, "strip240", 2);
      await assertShowsView(page, "strip240", 2);
      await page.close();
    } finally {
      await device.close();
    }
  });

  test("strip280's page has no Up or Down button; a wheel or a swipe up over its screen scrolls the page, not the view", async () => {
    const desktop = await openProgram("strip280", { viewport: { width: 800, height: 500 } });
    const phone = await launchChromium({ viewport: { width: 390, height: 600 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      const onPhone = await openProgram("strip280", { context: phone.context });
      for (const [page, move] of [
        [desktop, async (screen) => {
          await desktop.mouse.move(screen.left + screen.width / 2, screen.top + screen.height / 2);
          await desktop.mouse.wheel(0, 100);
        }],
        [onPhone, async (screen) => {
          const finger = await touch(onPhone);
          const x = screen.left + screen.width / 2;
          await finger.start(x, screen.bottom - 10);
          for (let i = 1; i <= 10; ++i) await finger.move(x, screen.bottom - 10 - 20 * i);
          await finger.end();
          await finger.detach();
        }],
      ]) {
        const before = await page.evaluate(() => ({
          screen: document.getElementById("screen").getBoundingClientRect().toJSON(),
          buttons: [...document.querySelectorAll("#keys button")].filter((b) => b.getClientRects().length > 0).map((b) => b.id),
          touchAction: getComputedStyle(document.getElementById("screen")).touchAction,
          waits: window.stripPage.waits,
        }));
        assert.deepEqual([before.buttons, before.touchAction], [["key-left", "key-right", "key-esc", "break"], "pan-y"]);
        await move(before.screen);
        await page.waitForFunction(() => window.scrollY > 0, null, { timeout: 3000 });
        await page.waitForTimeout(100);
        assert.deepEqual(await page.evaluate(() => [window.stripPage.waits, window.stripPage.touchKeys]), [before.waits, 0]);
        await assertShowsView(page, "strip280", 0);
      }
    } finally {
      await desktop.close();
      await phone.close();
    }
  });

  test("a swipe on the exit screen leaves the next run at its first view", async () => {
    const device = await launchChromium({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      const page = await openProgram("strip280", { context: device.context });
      await page.tap("#key-esc");
      await page.waitForFunction(() => window.stripPage.exitStatus === 0);
      const screen = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
      const finger = await touch(page);
      const y = screen.top + screen.height / 2;
      await finger.start(screen.left + screen.width * 0.9, y);
      await finger.move(screen.left + screen.width * 0.4, y);  // twenty steps left
      await finger.end();
      await finger.detach();
      const waits = await page.evaluate(() => window.stripPage.waits);
      // (A tap right after a swipe stops the swipe's fling, and clicks nothing.)
      await page.click("#restart");
      await page.waitForFunction((before) => window.stripPage.waits > before && window.stripPage.idle, waits);
      await assertShowsView(page, "strip280", 0);
      await page.close();
    } finally {
      await device.close();
    }
  });

  test("on a touch device the screen without the keys says tap", async () => {
    const device = await launchChromium({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await openProgram("strip280", { context: device.context });
    await page.evaluate(() => document.activeElement.blur());
    assert.equal(await page.textContent("#focus-hint"), "tap here for the keys");
    assert.match(await page.textContent("#status"), /tap it/);
    await page.tap("#focus-hint");
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    await page.close();
    await device.close();
  });
});

describe("held buttons", () => {
  // Ways a hold ends without the button being let go.
  const Endings = [
    ["the window loses the focus", (page) => page.evaluate(() => window.dispatchEvent(new Event("blur")))],
    ["the screen loses the keys", (page) => page.evaluate(() => document.getElementById("screen").blur())],
    ["the page is hidden", (page) => page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
    })],
    ["the pointer leaves the button", async (page) => {
      const screen = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
      await page.mouse.move(screen.x + screen.width / 2, screen.y + screen.height / 2, { steps: 4 });
    }],
  ];
  test("a held Right stops repeating when the window loses the focus, the screen the keys, the page is hidden or the pointer leaves", async () => {
    const stopped = {};
    for (const [way, end] of Endings) {
      const page = await openProgram("strip280");
      const right = await page.evaluate(() => document.getElementById("key-right").getBoundingClientRect().toJSON());
      await page.mouse.move(right.x + right.width / 2, right.y + right.height / 2);
      await page.mouse.down();
      await page.waitForFunction(() => window.stripPage.touchKeys >= 3);  // repeating
      await end(page);
      const keys = await page.evaluate(() => window.stripPage.touchKeys);
      await page.waitForTimeout(450);
      stopped[way] = (await page.evaluate(() => window.stripPage.touchKeys)) === keys;
      await page.mouse.up();
      await page.close();
    }
    assert.deepEqual(stopped, Object.fromEntries(Endings.map(([way]) => [way, true])));
  });
});

// Resolves to what the promise gives, or to "no answer" after the time.
function withinMs(promise, ms) {
  return Promise.race([promise, new Promise((done) => setTimeout(() => done("no answer"), ms))]);
}

describe("a screen with no room", () => {
  test("a swipe in a frame made 0 (embedded) and 24 pixels wide midway leaves the page answering, the screen never 0 pixels", { timeout: 60000 }, async () => {
    const folder = mkdtempSync(join(tmpdir(), "strip-narrow-"));
    try {
      copyFileSync(join(site, "strip280.html"), join(folder, "strip280.html"));
      for (const [hash, width] of [["#embed", 0], ["", 24]]) {
        writeFileSync(join(folder, "host.html"), `<!doctype html><meta charset="utf-8"><body style="margin:0">
          <iframe src="strip280.html${hash}" style="width: 700px; height: 600px; border: 0"></iframe></body>`);
        const served = await serveFolder(folder);
        const page = await browser.context.newPage();
        await page.goto(`${served.url}host.html`);
        const frame = page.frames().find((f) => f.url().includes("strip280.html"));
        await frame.waitForFunction(() => window.stripPage?.waits > 0);
        const screen = await frame.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
        // A pen's stroke, a pointer that swipes as a finger does.
        const session = await page.context().newCDPSession(page);
        const pen = (type, x) => session.send("Input.dispatchMouseEvent",
          { type, x, y: screen.y + screen.height / 2, button: "left", buttons: type === "mouseReleased" ? 0 : 1, clickCount: 1, pointerType: "pen" });
        const x = screen.x + screen.width * 0.8;
        await pen("mousePressed", x);
        await pen("mouseMoved", x - 40);
        await page.evaluate((w) => { document.querySelector("iframe").style.width = `${w}px`; }, width);
        await frame.waitForFunction((w) => document.documentElement.clientWidth === w, width);
        await frame.evaluate(() => new Promise((done) => setTimeout(done, 100)));
        const answer = await withinMs((async () => {
          await pen("mouseMoved", x - 300);
          await pen("mouseReleased", x - 300);
          return frame.evaluate(() => {
            const box = document.getElementById("screen").getBoundingClientRect();
            return { width: box.width, height: box.height, running: window.stripPage.running };
          });
        })(), 5000);
        assert.notEqual(answer, "no answer", `${width} pixels wide`);
        assert.ok(answer.width > 0 && answer.height > 0 && answer.running, `${width} pixels wide: ${JSON.stringify(answer)}`);
        await session.detach();
        await page.close();
        await served.close();
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe("blocked scripts", () => {
  const readmePolicy = readFileSync(join(sourceFolder, "README.md"), "utf8").match(/^ *Content-Security-Policy: (.+)$/m)?.[1];
  const Policies = [
    ["inline scripts refused", "default-src 'self'", /^This page needs scripts and WebAssembly to run its program; while this line stays, they are blocked here\.$/],
    ["WebAssembly refused", "default-src 'self'; script-src 'unsafe-inline'; style-src 'unsafe-inline'",
      /^strip280 could not start: this page needs scripts and WebAssembly, and the site's Content-Security-Policy refuses WebAssembly \(its script-src must allow 'wasm-unsafe-eval'\)$/],
    ["the README's policy", readmePolicy, /^strip280 is running\.$/],
  ];
  test("under a site's Content-Security-Policy the page says what it needs, and runs under the README's", async () => {
    assert.ok(readmePolicy, "the README gives the policy");
    for (const [what, policy, status] of Policies) {
      const served = await serveFolder(site, { headers: { "Content-Security-Policy": policy } });
      const page = await browser.context.newPage();
      await page.goto(`${served.url}strip280.html`);
      await page.waitForFunction(() => !/^Loading/.test(document.getElementById("status").textContent), null, { timeout: 3000 })
        .catch(() => {});
      await page.waitForTimeout(200);
      assert.match(await page.textContent("#status"), status, what);
      // A program that could not start leaves no button that would do nothing.
      if (what === "WebAssembly refused") {
        assert.deepEqual(await keyButtonsOn(page), { "key-left": false, "key-right": false, "key-esc": false, break: false });
        assert.equal(await page.isVisible("#restart"), false);
      }
      if (what === "the README's policy") {
        await press(page, "ArrowRight", 3);
        await page.waitForFunction((want) => window.stripPage.screenText === want, viewText("strip280", 3));
        await page.goto(served.url);
        assert.deepEqual(await page.$$eval("img", (images) => images.map((image) => image.complete && image.naturalWidth)), [640, 640]);
      }
      await page.close();
      await served.close();
    }
  });

  test("in a sandbox=\"\" frame and with JavaScript off the page says it needs scripts", async () => {
    const folder = mkdtempSync(join(tmpdir(), "strip-sandbox-"));
    try {
      copyFileSync(join(site, "strip280.html"), join(folder, "strip280.html"));
      writeFileSync(join(folder, "host.html"),
        `<!doctype html><meta charset="utf-8"><iframe sandbox="" src="strip280.html" style="width: 800px; height: 700px"></iframe>`);
      const served = await serveFolder(folder);
      const Ways = [
        ["in a sandbox=\"\" frame", async (page) => {
          await page.goto(`${served.url}host.html`);
          return page.frames().find((f) => f.url().includes("strip280.html"));
        }],
        ["with JavaScript off", async (page) => {
          const session = await page.context().newCDPSession(page);
          await session.send("Emulation.setScriptExecutionDisabled", { value: true });
          await page.goto(`${served.url}strip280.html`);
          return page.mainFrame();
        }],
      ];
      for (const [way, open] of Ways) {
        const page = await browser.context.newPage();
        const frame = await open(page);
        assert.equal(await frame.isVisible(".blocked"), true, way);
        assert.equal(await frame.textContent(".blocked"), "Scripts are off: this page needs scripts and WebAssembly to run its program.");
        // Nor the screen nor the buttons, which need the script.
        assert.deepEqual(await Promise.all(["#status", "#screen", "#key-right"].map((id) => frame.isVisible(id))), [false, false, false], way);
        await page.close();
      }
      await served.close();
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe("embedded", () => {
  test("in an iframe the page shows only the screen and the keys, 16:10 at any width, and takes the keys once clicked", async () => {
    const folder = mkdtempSync(join(tmpdir(), "strip-embed-"));
    try {
      copyFileSync(join(site, "strip280.html"), join(folder, "strip280.html"));
      const line = readFileSync(join(sourceFolder, "README.md"), "utf8").match(/<iframe [^\n]*<\/iframe>/)?.[0];
      assert.ok(line, "the README gives the iframe line");
      for (const width of [360, 700, 1100]) {
        writeFileSync(join(folder, "host.html"),
          `<!doctype html><meta charset="utf-8"><body style="margin:0"><div style="width:${width}px">${line}</div><p>Below.</p></body>`);
        const embedded = await serveFolder(folder);
        const page = await browser.context.newPage();
        await page.setViewportSize({ width: 1200, height: 1000 });
        await page.goto(`${embedded.url}host.html`);
        const frame = page.frames().find((f) => f.url().includes("strip280.html"));
        await frame.waitForFunction(() => window.stripPage?.waits > 0);
        const shown = await frame.evaluate(() => {
          const visible = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden";
          const box = document.getElementById("screen").getBoundingClientRect();
          return {
            screen: [box.width, box.height, box.right <= innerWidth],
            heading: visible(document.querySelector("h1")),
            status: visible(document.getElementById("status")),
            buttons: [...document.querySelectorAll("#keys button")].filter(visible).length,
            scroll: document.documentElement.scrollWidth <= document.documentElement.clientWidth,
          };
        });
        assert.ok(Math.abs(shown.screen[0] / shown.screen[1] - 1.6) < 0.01 && shown.screen[2], `${width}: ${shown.screen}`);
        assert.ok(shown.screen[0] >= width * 0.5, `${width}: the screen ${shown.screen[0]} wide`);
        assert.deepEqual([shown.heading, shown.status, shown.buttons, shown.scroll], [false, false, 4, true]);
        await page.click("iframe");
        const waits = await frame.evaluate(() => window.stripPage.waits);
        await page.keyboard.press("ArrowRight");
        await frame.waitForFunction((before) => window.stripPage.waits > before, waits);
        await assertShowsView(frame, "strip280", 1);
        await page.close();
        await embedded.close();
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
