// Pages made by artc make from the browser build's kit page, opened from
// file:// in headless Chromium: each screen pixel for pixel against the
// picture tool's view of the same art at the same offset: strip240's strip
// list, strip280's art exported and made again (its column 279 at offset
// 200), and iCE art with bright backgrounds.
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

// An 80 x 25 .BIN with iCE colours: bit 7 on every fifth cell.
function iceBin() {
  const cells = Buffer.alloc(4000);
  for (let i = 0; i < 2000; ++i) {
    cells[2 * i] = 0x41 + (i % 26);
    cells[2 * i + 1] = (i * 7) % 0x80 | (i % 5 === 0 ? 0x80 : 0);
  }
  const sauce = Buffer.alloc(128, 0x20);
  sauce.write("SAUCE00", 0, "latin1");
  sauce.writeUInt32LE(4000, 90);
  sauce[94] = 5;     // BinaryText
  sauce[95] = 40;    // 80 columns
  sauce.fill(0, 96, 105);
  sauce[105] = 0x03; // iCE colours, eight-dot letters
  sauce.fill(0, 106);
  const file = join(work, "ice.bin");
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

  test("iCE art shows its bright backgrounds", async () => {
    const bin = iceBin();
    const page = await open(make(bin, "ice"));
    assert.equal(await differingPixels(page, picture(["--letter-spacing", "8", "--no-aspect", "art", bin])), 0);
    await page.close();
  });
});
