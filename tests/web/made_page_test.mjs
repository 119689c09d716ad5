// Pages made by artc make from the browser build's kit page, opened from
// file:// in headless Chromium: each screen pixel for pixel against the
// picture tool's view of the same art at the same offset: strip240's strip
// list, strip280's art exported and made again (its column 279 at offset
// 200), iCE art with bright backgrounds, and tall art scrolled and panned by
// the keys, by swipes and the Up and Down buttons on a phone and by the
// wheel, with its screen's text; the page's words from SAUCE, read without
// running its script; no pan controls for art that cannot pan.
//
//   node tests/web/made_page_test.mjs <kit page.html> <artc> <artpng> <source folder>
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { differingPixels, launchChromium, touch } from "./browser.mjs";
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
function tallBin(width, height, name = "tall.bin") {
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
  const file = join(work, name);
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

// The picture tool's view of art at a column and row, eight-dot letters.
function artView(art, column, row) {
  return picture(["--letter-spacing", "8", "--no-aspect", "view", art, String(column), String(row)]);
}

// The 25 rows of the art's first 80 columns from a row on, as text: the
// glyph layer of the page artc imports from there.
function artText(art, row) {
  const out = join(work, "rows.txt");
  execFileSync(artc, ["import", "--rows", String(row + 1), art, out], { stdio: ["ignore", "ignore", "ignore"] });
  const lines = readFileSync(out, "utf8").split("\n");
  const glyphs = lines.indexOf("glyphs:") + 1;
  return lines.slice(glyphs, glyphs + 25).join("\n");
}

async function nextPoll(page, waits) {
  await page.waitForFunction((before) => window.stripPage.waits > before || !window.stripPage.running, waits);
}

// Waits (5 s at most) until the swipes, buttons and wheel have given the
// program more than so many keys and it waits with nothing left to hand it.
async function settled(page, keysBefore) {
  await page.waitForFunction((before) => window.stripPage.touchKeys > before && window.stripPage.idle, keysBefore,
    { timeout: 5000 });
}

function touchKeys(page) {
  return page.evaluate(() => window.stripPage.touchKeys);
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

  test("tall art on a phone: Up and Down buttons that repeat held, swipes up and down a row a cell's height, one way a swipe, the page still", async () => {
    const phone = await launchChromium({ viewport: { width: 360, height: 780 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      for (const [width, height, buttons] of [
        [80, 100, ["key-up", "key-down", "key-esc", "break"]],
        [160, 50, ["key-left", "key-right", "key-up", "key-down", "key-esc", "break"]],
      ]) {
        const name = `tall${width}x${height}`;
        const bin = tallBin(width, height, `${name}.bin`);
        const page = await phone.context.newPage();
        await page.goto(make(bin, name));
        await page.waitForFunction(() => window.stripPage?.waits > 0, null, { timeout: 15000 });
        const shown = await page.evaluate(() => ({
          screen: document.getElementById("screen").getBoundingClientRect().toJSON(),
          buttons: [...document.querySelectorAll("#keys button")].filter((b) => b.getClientRects().length > 0)
            .map((b) => ({ id: b.id, ...b.getBoundingClientRect().toJSON() })),
          hint: document.getElementById("touch-hint").innerText,
          touchAction: getComputedStyle(document.getElementById("screen")).touchAction,
          sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth,
          scrolls: document.documentElement.scrollHeight > window.innerHeight,
        }));
        assert.deepEqual(shown.buttons.map((b) => b.id), buttons, name);
        for (const b of shown.buttons) assert.ok(b.width >= 44 && b.height >= 44 && b.right <= 360, `${name}: ${JSON.stringify(b)}`);
        assert.deepEqual([shown.sideways, shown.scrolls, shown.touchAction], [false, true, "pinch-zoom"], name);
        assert.match(shown.hint, /Swipe up and down/);
        assert.equal(/Swipe across/.test(shown.hint), width > 80, shown.hint);

        // The finger up by a cell's height three times, a row each; five
        // cells in one move, five rows, one a poll; back down a row.
        const { screen } = shown;
        const cell = screen.height / 25;
        const across = screen.width / 40;
        const x = screen.left + screen.width / 2;
        let y = screen.top + screen.height * 0.8;
        const finger = await touch(page);
        await finger.start(x, y);
        for (let i = 0; i < 3; ++i) {
          const waits = await page.evaluate(() => window.stripPage.waits);
          y -= cell * 1.01;
          await finger.move(x, y);
          await nextPoll(page, waits);
        }
        assert.equal(await differingPixels(page, artView(bin, 0, 3)), 0, `${name}: three cells up`);
        let keys = await touchKeys(page);
        y -= cell * 5.01;
        await finger.move(x, y);
        await settled(page, keys + 4);
        assert.equal(await differingPixels(page, artView(bin, 0, 8)), 0, `${name}: five more in one move`);
        keys = await touchKeys(page);
        y += cell * 1.2;
        await finger.move(x, y);
        await settled(page, keys);
        await finger.end();
        await finger.detach();
        assert.equal(await differingPixels(page, artView(bin, 0, 7)), 0, `${name}: a cell down`);
        assert.equal(await page.evaluate(() => window.scrollY), 0, `${name}: the page stays`);
        let row = 7;
        let column = 0;

        if (width > 80) {
          // Up first, then across: it scrolls a row and pans not; across
          // first, then down: it pans two columns and scrolls not.
          const y = screen.top + screen.height / 2;
          for (const [[dx1, dy1], [dx2, dy2], moved] of [
            [[-0.4 * across, -1.01 * cell], [-6.01 * across, -1.01 * cell], () => { ++row; }],
            [[-2.01 * across, -0.4 * cell], [-2.01 * across, 4.01 * cell], () => { column += 2; }],
          ]) {
            keys = await touchKeys(page);
            const diagonal = await touch(page);
            await diagonal.start(x, y);
            await diagonal.move(x + dx1, y + dy1);
            await diagonal.move(x + dx2, y + dy2);
            await diagonal.end();
            await diagonal.detach();
            await settled(page, keys);
            moved();
            assert.equal(await differingPixels(page, artView(bin, column, row)), 0, `${name}: column ${column}, row ${row}`);
          }
        } else {
          // Down held: repeats until let go; held again, until the finger
          // leaves the button.
          const down = shown.buttons.find((b) => b.id === "key-down");
          for (const leave of [false, true]) {
            keys = await touchKeys(page);
            const held = await touch(page);
            await held.start(down.left + down.width / 2, down.top + down.height / 2);
            await page.waitForTimeout(leave ? 750 : 1050);
            if (leave) await held.move(screen.left + screen.width / 2, screen.top + screen.height / 2);
            else await held.end();
            await page.waitForTimeout(150);
            const repeated = (await touchKeys(page)) - keys;
            assert.ok(leave ? repeated >= 2 && repeated <= 5 : repeated >= 4 && repeated <= 8, `${repeated} keys from a held Down`);
            await page.waitForTimeout(400);
            assert.equal((await touchKeys(page)) - keys, repeated, leave ? "left" : "let go");
            if (leave) await held.end();
            await held.detach();
            row += repeated;
          }
          assert.equal(await differingPixels(page, artView(bin, column, row)), 0, `${name}: Down held to row ${row}`);
        }
        await page.close();
      }
    } finally {
      await phone.close();
    }
  });

  test("the wheel over tall art's screen scrolls and pans it, never the page; the screen's text follows; a flood leaves a bounded backlog", async () => {
    const bin = tallBin(160, 50, "wheel.bin");
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 800, height: 500 });
    await page.goto(make(bin, "wheel"));
    await page.waitForFunction(() => window.stripPage?.waits > 0, null, { timeout: 15000 });
    const screen = await page.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
    assert.ok(await page.evaluate(() => document.documentElement.scrollHeight > window.innerHeight), "the page scrolls");
    await page.mouse.move(screen.left + screen.width / 2, screen.top + screen.height / 2);
    const wheels = (init, count = 1) => (p) => p.evaluate(({ init, count }) => {
      const canvas = document.getElementById("screen");
      for (let i = 0; i < count; ++i) canvas.dispatchEvent(new WheelEvent("wheel", { ...init, bubbles: true, cancelable: true }));
    }, { init, count });
    const Cases = [
      // [what, how, the view's column and row after]
      ["a mouse wheel's notch down", (p) => p.mouse.wheel(0, 100), 0, 3],
      ["three lines down", wheels({ deltaY: 3, deltaMode: 1 /* lines */ }), 0, 6],
      ["a touchpad's small deltas", wheels({ deltaY: 10 }, 10), 0, 9],
      ["a notch up", (p) => p.mouse.wheel(0, -100), 0, 6],
      ["a notch sideways", (p) => p.mouse.wheel(100, 0), 3, 6],
      ["Shift with a notch up", async (p) => {
        await p.keyboard.down("Shift");
        await p.mouse.wheel(0, -100);
        await p.keyboard.up("Shift");
      }, 0, 6],
      ["a page down, to the bottom", wheels({ deltaY: 1, deltaMode: 2 /* pages */ }), 0, 25],
    ];
    for (const [what, how, column, row] of Cases) {
      const keys = await touchKeys(page);
      await how(page);
      await settled(page, keys);
      assert.equal(await differingPixels(page, artView(bin, column, row)), 0, `${what}: column ${column}, row ${row}`);
      if (column === 0) {
        const text = artText(bin, row);
        await page.waitForFunction((want) => window.stripPage.screenText === want, text, { timeout: 3000 }).catch(() => {});
        assert.equal(await page.textContent("#screen-text"), text, `${what}: the screen's text`);
      }
    }
    assert.equal(await page.evaluate(() => window.scrollY), 0, "the page stays");
    // Beside the screen the wheel scrolls the page.
    await page.mouse.move(screen.right + 40, screen.top + 20);
    await page.mouse.wheel(0, 100);
    await page.waitForFunction(() => window.scrollY > 0, null, { timeout: 3000 });

    // 10,000 notches up at once: the keys queued are bounded, and the
    // program soon settles at the top.
    const keys = await touchKeys(page);
    await wheels({ deltaY: -100 }, 10000)(page);
    await settled(page, keys);
    const taken = (await touchKeys(page)) - keys;
    assert.ok(taken >= 25 && taken <= 4096, `${taken} steps taken`);
    assert.equal(await differingPixels(page, artView(bin, 0, 0)), 0, "the flood: the top");
    await page.close();
  });

  test("iCE art shows its bright backgrounds", async () => {
    const bin = iceBin();
    const page = await open(make(bin, "ice"));
    assert.equal(await differingPixels(page, picture(["--letter-spacing", "8", "--no-aspect", "art", bin])), 0);
    await page.close();
  });
});
