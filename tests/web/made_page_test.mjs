// Pages made by artc make from the browser build's kit page, opened from
// file:// in headless Chromium: each screen pixel for pixel against the
// picture tool's view of the same art at the same offset: strip240's strip
// list, strip280's art exported and made again (its column 279 at offset
// 200), iCE art with bright backgrounds, and tall art scrolled and panned by
// the keys; the page's words from SAUCE, read without running its script; no
// pan controls for art that cannot pan.
//
//   node tests/web/made_page_test.mjs <kit page.html> <artc> <artpng> <source folder>
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { differingPixels, launchChromium } from "./browser.mjs";
import { serveFolder } from "./static_server.mjs";

const [kitPage, artc, artpng, sourceFolder] = process.argv.slice(2).map((path) => resolve(path));
if (!kitPage || !artc || !artpng || !sourceFolder) {
  console.error("usage: node made_page_test.mjs <kit page.html> <artc> <artpng> <source folder>");
  process.exit(2);
}

const work = mkdtempSync(join(tmpdir(), "made-pages-"));
mkdirSync(join(work, "kit"));
copyFileSync(kitPage, join(work, "kit", "page.html"));
const env = { ...process.env, ARTC_KIT_DIR: join(work, "kit") };
const strip280 = join(sourceFolder, "programs", "strip280", "art", "strip.txt");
const strip240 = join(sourceFolder, "programs", "strip240", "art", "strip.txt");

function make(art, name, ...options) {
  execFileSync(artc, ["make", art, "--name", name, "--targets", "web", "--out", work, ...options], { env });
  return pathToFileURL(join(work, `${name}.html`)).href;
}

function picture(args) {
  const out = join(work, "expected.png");
  execFileSync(artpng, [...args, out]);
  return readFileSync(out).toString("base64");
}

// A .BIN of 25 rows with iCE colours (bit 7 on every fifth cell) and the
// SAUCE fields given (latin1 bytes, blank where not given).
function iceBin({ file = "ice.bin", width = 80, title = "", author = "", group = "", date = "" } = {}) {
  const cells = Buffer.alloc(width * 50);
  for (let i = 0; i < width * 25; ++i) {
    cells[2 * i] = 0x41 + (i % 26);
    cells[2 * i + 1] = (i * 7) % 0x80 | (i % 5 === 0 ? 0x80 : 0);
  }
  const sauce = Buffer.alloc(128, 0x20);
  sauce.write("SAUCE00", 0, "latin1");
  sauce.write(title, 7, "latin1");
  sauce.write(author, 42, "latin1");
  sauce.write(group, 62, "latin1");
  sauce.write(date, 82, "latin1");
  sauce.writeUInt32LE(cells.length, 90);
  sauce[94] = 5;          // BinaryText
  sauce[95] = width / 2;  // the width in pairs of columns
  sauce.fill(0, 96, 105);
  sauce[105] = 0x03;      // iCE colours, eight-dot letters
  sauce.fill(0, 106);
  const path = join(work, file);
  writeFileSync(path, Buffer.concat([cells, Buffer.from([0x1a]), sauce]));
  return path;
}

// A .BIN of width x height cells that tell row and column apart, with a
// SAUCE record giving its width.
function tallBin(width, height) {
  const cells = Buffer.alloc(2 * width * height);
  for (let row = 0; row < height; ++row) {
    for (let column = 0; column < width; ++column) {
      const at = 2 * (row * width + column);
      cells[at] = 0x21 + ((row * 7 + column * 3) % 0xd0);
      cells[at + 1] = (row * 5 + column) % 0x80;
    }
  }
  const sauce = Buffer.alloc(128, 0x20);
  sauce.write("SAUCE00", 0, "latin1");
  sauce.writeUInt32LE(cells.length, 90);
  sauce[94] = 5;             // BinaryText
  sauce[95] = width / 2;     // the width in pairs of columns
  sauce.fill(0, 96, 105);
  sauce[105] = 0x02;         // eight-dot letters
  sauce.fill(0, 106);
  const file = join(work, "tall.bin");
  writeFileSync(file, Buffer.concat([cells, Buffer.from([0x1a]), sauce]));
  return file;
}

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

async function open(url) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => window.stripPage?.waits > 0, null, { timeout: 15000 });
  assert.deepEqual(errors, []);
  return page;
}

async function press(page, key, count) {
  for (let i = 0; i < count; ++i) {
    const waits = await page.evaluate(() => window.stripPage.waits);
    await page.keyboard.press(key);
    await page.waitForFunction((before) => window.stripPage.waits > before || !window.stripPage.running, waits);
  }
}

describe("made pages", () => {
  test("strip240's strip list: the views at offsets 0, 80 and its last, 160", async () => {
    const page = await open(make(strip240, "dusk"));
    let offset = 0;
    for (const to of [0, 80, 160]) {
      await press(page, "ArrowRight", to - offset);
      offset = to;
      assert.equal(await differingPixels(page, picture(["view", strip240, String(to)])), 0, `offset ${to}`);
    }
    await press(page, "ArrowRight", 1);  // the clamp
    assert.equal(await differingPixels(page, picture(["view", strip240, "160"])), 0, "past the end");
    await page.close();
  });

  test("strip280's art made again shows its views up to 200, with column 279", async () => {
    const xb = join(work, "strip280.xb");
    execFileSync(artc, ["export-strip", strip280, xb]);
    const page = await open(make(xb, "again", "--credit", "THE CREDIT"));
    assert.equal(await differingPixels(page, picture(["view", strip280, "0"])), 0, "offset 0");
    await press(page, "ArrowRight", 200);
    assert.equal(await differingPixels(page, picture(["view", strip280, "200"])), 0, "offset 200");
    await page.close();
  });

  test("the title, description, link-preview properties and heading are in the file, read without running its script", async () => {
    const Cases = [
      // SAUCE fields that would end the title or an attribute if written raw.
      [iceBin({ file: "words.bin", title: `</title><b>"Dusk" & 'co'`, author: "Q<i>", group: "<!--NiGHT-->", date: "19960314" }),
        "words", {
          title: `words: </title><b>"Dusk" & 'co' BY Q<i>`,
          description: `words: </title><b>"Dusk" & 'co' BY Q<i>. Title: </title><b>"Dusk" & 'co'. Author: Q<i>. ` +
            "Group: <!--NiGHT-->. Date: 14 March 1996.",
          facts: "<!--NiGHT-->, 14 March 1996",
        }],
      // No SAUCE facts, and a date that is none.
      [iceBin({ file: "plain.bin", date: "19961399" }), "plain", { title: "plain", description: "plain.", facts: null }],
    ];
    const served = await serveFolder(work);
    const page = await browser.context.newPage();
    try {
      await page.goto(`${served.url}kit/page.html`);
      for (const [art, name, want] of Cases) {
        make(art, name);
        const words = await page.evaluate(async (file) => {
          const parsed = new DOMParser().parseFromString(await (await fetch(file)).text(), "text/html");
          const meta = (key) => parsed.querySelector(`meta[name="${key}"], meta[property="${key}"]`)?.getAttribute("content");
          return {
            title: parsed.title, description: meta("description"), og: [meta("og:title"), meta("og:description"), meta("og:type")],
            facts: parsed.getElementById("program-facts")?.textContent ?? null,
            elements: [...parsed.querySelectorAll("b, i")].length,
          };
        }, `/${name}.html`);
        assert.deepEqual(words, { ...want, og: [want.title, want.description, "website"], elements: 0 }, name);
      }
    } finally {
      await page.close();
      await served.close();
    }
  });

  test("art that cannot pan shows no Left and Right buttons and no swipe hint; wider art shows them", async () => {
    const phone = await launchChromium({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      for (const [width, pans] of [[80, false], [160, true]]) {
        const name = `wide${width}`;
        const page = await phone.context.newPage();
        await page.goto(make(iceBin({ file: `${name}.bin`, width }), name));
        await page.waitForFunction(() => window.stripPage?.waits > 0, null, { timeout: 15000 });
        const shown = await page.evaluate(() => ({
          buttons: [...document.querySelectorAll("#keys button")].filter((b) => b.getClientRects().length > 0).map((b) => b.id),
          hint: document.getElementById("touch-hint").innerText,
          description: document.getElementById("screen-description").innerText,
        }));
        assert.deepEqual(shown.buttons, pans ? ["key-left", "key-right", "key-esc", "break"] : ["key-esc", "break"], name);
        assert.equal(/Swipe/.test(shown.hint), pans, shown.hint);
        assert.equal(/pan the picture/.test(shown.description), pans, shown.description);
        assert.match(shown.hint, /Esc leaves/);
        await page.close();
      }
    } finally {
      await phone.close();
    }
  });

  test("tall art scrolls and pans with the keys: each view as artpng's at its row and column", async () => {
    const bin = tallBin(160, 60);
    const page = await open(make(bin, "tall"));
    const view = (column, row) => picture(["--letter-spacing", "8", "--no-aspect", "view", bin, String(column), String(row)]);
    assert.equal(await differingPixels(page, view(0, 0)), 0, "the start");
    // [key, then the view's column and row]: rows 0 to 35, columns 0 to 80.
    const walk = [["ArrowDown", 0, 1], ["PageDown", 0, 26], ["PageDown", 0, 35], ["ArrowRight", 1, 35],
                  ["End", 80, 35], ["PageUp", 80, 10], ["Home", 0, 0], ["Q", 0, 25], ["ArrowUp", 0, 24]];
    for (const [key, column, row] of walk) {
      await press(page, key, 1);
      assert.equal(await differingPixels(page, view(column, row)), 0, `after ${key}: column ${column}, row ${row}`);
    }
    await page.close();
  });

  test("iCE art shows its bright backgrounds", async () => {
    const bin = iceBin();
    const page = await open(make(bin, "ice"));
    assert.equal(await differingPixels(page, picture(["--letter-spacing", "8", "--no-aspect", "art", bin])), 0);
    await page.close();
  });
});
