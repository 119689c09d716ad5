// The maker page, make.html, from file:// in headless Chromium: art opened
// through the file button and dropped (a synthetic drop with a DataTransfer)
// shows at once in the made program, pixel for pixel the picture tool's
// view at views reached by keys; the saved page and .COM are byte for byte
// what artc make writes for a table of arts and options, the picture pixel
// for pixel its; the saved page works from disk; bad files get artc's
// message while the art shown stays; nothing is requested after the load;
// a phone gets the file button, the screen and its buttons.
//
//   node tests/web/maker_page_test.mjs <make.html> <kit page.html> <KIT.COM|-> <artc> <artpng>
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { launchChromium } from "./browser.mjs";

const args = process.argv.slice(2);
if (args.length !== 5) {
  console.error("usage: node maker_page_test.mjs <make.html> <kit page.html> <KIT.COM|-> <artc> <artpng>");
  process.exit(2);
}
const [makerPage, kitPage, kitCom, artc, artpng] = args.map((path) => (path === "-" ? null : resolve(path)));
const makerUrl = pathToFileURL(makerPage).href;

const work = mkdtempSync(join(tmpdir(), "maker-page-"));
const kitFolder = join(work, "kit");
mkdirSync(kitFolder);
mkdirSync(join(work, "downloads"));
copyFileSync(kitPage, join(kitFolder, "page.html"));
if (kitCom) copyFileSync(kitCom, join(kitFolder, "KIT.COM"));

// --- Art files ---------------------------------------------------------------
function sauce({ title = "", author = "", group = "", date = "", dataType = 1, fileType = 1, width = 0, height = 0,
  flags = 0, size }) {
  const record = Buffer.alloc(128, 0x20);
  record.write("SAUCE00", 0, "latin1");
  record.write(title, 7, "latin1");
  record.write(author, 42, "latin1");
  record.write(group, 62, "latin1");
  record.write(date.padEnd(8, " "), 82, "latin1");
  record.writeUInt32LE(size, 90);
  record[94] = dataType;
  record[95] = fileType;
  record.writeUInt16LE(width, 96);
  record.writeUInt16LE(height, 98);
  record.fill(0, 100, 104);
  record[104] = 0;  // no comments
  record[105] = flags;
  record.fill(0, 106);
  return Buffer.concat([Buffer.from([0x1a]), record]);
}

// Busy cells without the blink bit (unless iCE): character and colours vary.
function cellAt(column, row, ice) {
  const character = 0x21 + ((column * 7 + row * 13) % 0xdd);
  const attribute = (column * 3 + row * 5) % (ice ? 0x100 : 0x80);
  return [character === 0x7f ? 0xb0 : character, attribute];
}

// .ANS of every cell in order, a full SGR where the colour changes, no line
// ends (each row fills to the art's width and the next begins below).
function ansArt(width, height, info = {}) {
  const parts = [];
  let last = -1;
  for (let row = 0; row < height; ++row) {
    for (let column = 0; column < width; ++column) {
      const [character, attribute] = cellAt(column, row, false);
      if (attribute !== last) {
        const fore = [30, 34, 32, 36, 31, 35, 33, 37][attribute & 7];
        const back = [40, 44, 42, 46, 41, 45, 43, 47][(attribute >> 4) & 7];
        parts.push(Buffer.from(`\x1b[0;${attribute & 8 ? "1;" : ""}${fore};${back}m`, "latin1"));
        last = attribute;
      }
      parts.push(Buffer.from([character === 0x1a || character === 0x1b ? 0x2e : character]));
    }
  }
  const body = Buffer.concat(parts);
  return Buffer.concat([body, sauce({ ...info, size: body.length, dataType: 1, fileType: 1, width, height })]);
}

function binArt(width, height, info = {}) {
  const cells = Buffer.alloc(width * height * 2);
  for (let row = 0; row < height; ++row)
    for (let column = 0; column < width; ++column) cells.set(cellAt(column, row, false), 2 * (row * width + column));
  return Buffer.concat([cells, sauce({ ...info, size: cells.length, dataType: 5, fileType: width / 2 })]);
}

// XBin with iCE colours (bit 7 a bright background), raw cells.
function iceXb(width, height) {
  const header = Buffer.from([0x58, 0x42, 0x49, 0x4e, 0x1a, width & 0xff, width >> 8, height & 0xff, height >> 8, 16, 0x08]);
  const cells = Buffer.alloc(width * height * 2);
  for (let row = 0; row < height; ++row)
    for (let column = 0; column < width; ++column) cells.set(cellAt(column, row, true), 2 * (row * width + column));
  return Buffer.concat([header, cells]);
}

const ansInfo = { title: "Sunset", author: "Quindax", group: "Nightshift", date: "20261218" };
// [file name, bytes, artc make's options (after the art's name), its width, the art's row at the screen's top]
const arts = [
  ["sunset.ans", ansArt(80, 25, ansInfo), [], 80, 0],
  ["wide.bin", binArt(240, 25), ["--name", "wide240", "--dos-name", "broad", "--credit", "THE CREDIT", "--pan-step", "3"], 240, 0],
  ["bright.xb", iceXb(80, 25), [], 80, 0],
  ["tall.ans", ansArt(80, 40, { title: "Tall", flags: 0x04 }), ["--rows", "10", "--credit", "caf\u00e9 \u2591"], 80, 9],
  ["huge.bin", binArt(400, 25), ["--name", "huge", "--pan-step", "80"], 400, 0],
];

function write(name, bytes) {
  const path = join(work, name);
  writeFileSync(path, bytes);
  return path;
}

// artc make in the art's folder, the art named as the page names it; out
// is a folder in it.
function artcMake(name, options, out) {
  mkdirSync(join(work, out), { recursive: true });
  const run = spawnSync(artc, ["make", name, ...options, "--targets", "web,dos,png", "--out", out], {
    cwd: work, env: { ...process.env, ARTC_KIT_DIR: kitFolder }, encoding: "utf8",
  });
  return { status: run.status, lines: run.stderr.split("\n").filter((line) => line !== "") };
}

function picture(file) {
  const out = join(work, `${file}.expected.png`);
  const run = spawnSync(artpng, ["--letter-spacing", "8", "--no-aspect", "art", join(work, file), out]);
  assert.equal(run.status, 0, String(run.stderr));
  return readFileSync(out).toString("base64");
}

// --- The page ----------------------------------------------------------------
let browser;
before(async () => {
  browser = await launchChromium({ viewport: { width: 1100, height: 800 } });
});
after(async () => {
  await browser?.close();
  rmSync(work, { recursive: true, force: true });
});

async function openMaker(context = browser.context) {
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(makerUrl);
  await page.waitForFunction(() => window.stripMaker?.ready, null, { timeout: 15000 });
  page.errors = errors;
  return page;
}

// The frame of the program shown, once it waits for keys.
async function shownProgram(page) {
  await page.waitForFunction(() => window.stripMaker.shown !== null && window.stripMaker.loaded === window.stripMaker.shown,
    null, { timeout: 15000 });
  const frame = await (await page.$("#program")).contentFrame();
  assert.ok(frame, "the program's frame");
  await frame.waitForFunction(() => window.stripPage?.waits > 0, null, { timeout: 15000 });
  return frame;
}

// The page's answer to an action; where it made a program, once the program
// runs and, after a change of the form, the form has the keys back.
async function afterMake(page, action) {
  const [answers, shown] = await page.evaluate(() => [window.stripMaker.answers, window.stripMaker.shown]);
  await action();
  await page.waitForFunction((before) => window.stripMaker.answers > before, answers, { timeout: 15000 });
  const now = await page.evaluate(() => window.stripMaker);
  if (now.shown !== shown) {
    await shownProgram(page);
    const inForm = await page.evaluate(() => document.activeElement?.closest?.("#options") !== null);
    if (inForm) await page.waitForFunction(() => document.activeElement?.id !== "program");
  }
  return now;
}

async function openThroughButton(page, path) {
  return afterMake(page, () => page.setInputFiles("#file", path));
}

async function drop(page, name, bytes) {
  return afterMake(page, () => page.evaluate(({ name, data }) => {
    const transfer = new DataTransfer();
    const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    transfer.items.add(new File([bytes], name));
    const target = document.querySelector("h1");
    for (const type of ["dragenter", "dragover", "drop"])
      target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, { name, data: Buffer.from(bytes).toString("base64") }));
}

// The form's fields for artc make's options.
const fieldOf = {
  "--name": "#name", "--dos-name": "#dos-name", "--credit": "#credit", "--pan-step": "#pan-step", "--rows": "#rows",
};
async function setOptions(page, options) {
  for (let i = 0; i < options.length; ++i) {
    if (options[i] === "--strict") {
      await afterMake(page, () => page.check("#strict"));
      continue;
    }
    const selector = fieldOf[options[i]];
    const value = options[++i];
    if ((await page.inputValue(selector)) === value) continue;  // no change
    await afterMake(page, async () => {
      await page.fill(selector, value);
      await page.dispatchEvent(selector, "change");
    });
  }
}

async function download(page, button) {
  const waiting = page.waitForEvent("download");
  await page.click(button);
  const saved = await waiting;
  const path = join(work, "downloads", saved.suggestedFilename());
  await saved.saveAs(path);
  return { name: saved.suggestedFilename(), bytes: readFileSync(path), path };
}

// The frame's screen against the whole art's picture seen from a column
// (and a row).
async function viewDiffers(frame, pngBase64, offset, top = 0) {
  return frame.evaluate(async ({ pngBase64, offset, top }) => {
    const picture = new Image();
    picture.src = `data:image/png;base64,${pngBase64}`;
    await picture.decode();
    const canvas = document.getElementById("screen");
    const scratch = document.createElement("canvas");
    scratch.width = canvas.width;
    scratch.height = canvas.height;
    const context = scratch.getContext("2d");
    context.drawImage(picture, -offset * 8, -top * 16);
    const want = context.getImageData(0, 0, scratch.width, scratch.height).data;
    const have = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < want.length; i += 4)
      if (have[i] !== want[i] || have[i + 1] !== want[i + 1] || have[i + 2] !== want[i + 2]) ++count;
    return count;
  }, { pngBase64, offset, top });
}

async function press(page, frame, key, count) {
  await frame.focus("#screen");
  for (let i = 0; i < count; ++i) {
    const waits = await frame.evaluate(() => window.stripPage.waits);
    await page.keyboard.press(key);
    await frame.waitForFunction((before) => window.stripPage.waits > before, waits);
  }
}

// Two PNGs' pixels in the page: the count that differ, or why they cannot match.
async function picturesDiffer(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    };
    const [first, second] = [await pixels(a), await pixels(b)];
    if (first.width !== second.width || first.height !== second.height)
      return `${first.width} x ${first.height} against ${second.width} x ${second.height}`;
    let count = 0;
    for (let i = 0; i < first.data.length; ++i) if (first.data[i] !== second.data[i]) ++count;
    return count;
  }, [a.toString("base64"), b.toString("base64")]);
}

describe("the maker page", () => {
  test("each art through the file button: shown at once, saved as artc make writes it", async () => {
    const page = await openMaker();
    for (const [name, bytes, options, width, top] of arts) {
      const path = write(name, bytes);
      let shown = await openThroughButton(page, path);
      assert.equal(shown.problem, null, name);
      await setOptions(page, options);
      shown = await page.evaluate(() => window.stripMaker);
      assert.equal(shown.problem, null, `${name}: ${shown.problem}`);

      // The page names the program after the file where no name is given.
      const out = `artc/${name}`;
      const named = options.includes("--name") ? options : ["--name", name.replace(/\..*/, ""), ...options];
      const expected = artcMake(name, named, out);
      const report = shown.report;
      const html = await download(page, "#save-html");
      assert.equal(html.name, report.htmlName);
      assert.ok(html.bytes.equals(readFileSync(join(work, out, report.htmlName))), `${name}: the page`);
      const png = await download(page, "#save-png");
      assert.equal(await picturesDiffer(page, png.bytes, readFileSync(join(work, out, report.pngName))), 0,
        `${name}: the picture`);
      // The lines artc says: the art's; of the .COM, its DOS name made from
      // the name, and its refusal where it does not fit.
      assert.deepEqual(report.lines, expected.lines.filter((line) => !line.includes(".COM:")), name);
      const comLines = expected.lines.filter((line) => line.includes(".COM:"));
      const dosNameNote = await page.textContent("#dos-name-note");
      if (options.includes("--dos-name")) assert.equal(dosNameNote, "", name);
      else assert.ok(comLines.includes(`${out}/${dosNameNote}`), `${name}: ${dosNameNote}`);
      if (kitCom === null) {
        assert.match(shown.comProblem, /without the DOS kit program KIT\.COM/);
      } else if (width > 320) {
        assert.equal(expected.status, 1);
        assert.ok(await page.isDisabled("#save-com"), name);
        assert.equal(`${out}/${shown.comProblem}`, comLines[comLines.length - 1], name);
      } else {
        const com = await download(page, "#save-com");
        assert.equal(com.name, report.comName);
        assert.ok(com.bytes.equals(readFileSync(join(work, out, report.comName))), `${name}: the .COM`);
      }

      // The screen at views reached by keys.
      const frame = await shownProgram(page);
      const whole = picture(name);
      const step = report.panStep;
      const last = width - 80;
      const views = [0, Math.min(last, step), last];
      let offset = 0;
      for (const view of views) {
        const presses = Math.ceil((view - offset) / step);
        await press(page, frame, "ArrowRight", presses);
        offset = Math.min(last, offset + presses * step);
        assert.equal(await viewDiffers(frame, whole, offset, top), 0, `${name} at ${offset}`);
      }
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("the facts, credit and losses shown are the file's, as text", async () => {
    const page = await openMaker();
    const hostile = ansArt(80, 25, { title: "<b>bold</b> & <i>", author: "<script>x" });
    const shown = await openThroughButton(page, write("hostile.ans", hostile));
    assert.equal(shown.problem, null);
    const facts = await page.textContent("#facts");
    assert.match(facts, /<b>bold<\/b> & <i>/);
    assert.match(facts, /<script>x/);
    assert.equal(await page.locator("#facts b, #facts i, #facts script").count(), 0);
    assert.equal(await page.getAttribute("#credit", "placeholder"), "<b>bold</b> & <i> BY <script>x");
    // The SAUCE date and the lines of tall art with nine-dot letters (every
    // row is kept: the letters are the loss).
    await openThroughButton(page, write("tall2.ans", ansArt(80, 40, { ...ansInfo, flags: 0x04 })));
    assert.match(await page.textContent("#facts"), /2026-12-18/);
    const lines = await page.locator("#lines li").allTextContents();
    const said = artcMake("tall2.ans", ["--name", "tall2"], "artc/tall2").lines;
    assert.deepEqual(lines, said.filter((line) => !line.includes(".COM:")));
    assert.ok(lines.some((line) => line.includes("nine-dot")), lines.join("\n"));
    await page.close();
  });

  test("a dropped file shows at once and pans; the saved page works from disk", async () => {
    const page = await openMaker();
    const bytes = binArt(240, 25);
    write("dropped.bin", bytes);
    const shown = await drop(page, "dropped.bin", bytes);
    assert.equal(shown.problem, null);
    assert.equal(await page.inputValue("#name"), "dropped");
    const frame = await shownProgram(page);
    const whole = picture("dropped.bin");
    assert.equal(await viewDiffers(frame, whole, 0), 0);
    await press(page, frame, "ArrowRight", 5);
    assert.equal(await viewDiffers(frame, whole, 5), 0);
    // A change of the form restarts the program at once, from the left.
    await setOptions(page, ["--pan-step", "4"]);
    const again = await shownProgram(page);
    assert.equal(await viewDiffers(again, whole, 0), 0);
    await press(page, again, "ArrowRight", 2);
    assert.equal(await viewDiffers(again, whole, 8), 0);

    const html = await download(page, "#save-html");
    const saved = await browser.context.newPage();
    await saved.goto(pathToFileURL(html.path).href);
    await saved.waitForFunction(() => window.stripPage?.waits > 0, null, { timeout: 15000 });
    const savedFrame = saved.mainFrame();
    await press(saved, savedFrame, "ArrowRight", 3);
    assert.equal(await viewDiffers(savedFrame, whole, 12), 0);
    await saved.close();
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("bad files get artc's message and the art shown stays", async () => {
    const page = await openMaker();
    const good = await openThroughButton(page, write("good.ans", ansArt(80, 25, ansInfo)));
    assert.equal(good.problem, null);
    let frameUrl = good.shown;
    const damaged = Buffer.concat([Buffer.from("hello"), sauce({ dataType: 5, fileType: 60000 & 0xff, size: 5 })]);
    const bad = [
      ["empty.ans", Buffer.alloc(0)],
      ["noise.bin", Buffer.from(Array.from({ length: 1001 }, (_, i) => (i * 37 + 11) & 0xff))],
      ["huge.ans", Buffer.alloc((8 << 20) + 1, 0x41)],
      ["damaged.bin", damaged],
      ["strict.ans", ansArt(80, 25, { flags: 0x04 })],
    ];
    for (const [name, bytes] of bad) {
      write(name, bytes);
      const options = name === "strict.ans" ? ["--strict"] : [];
      if (options.length) frameUrl = (await afterMake(page, () => page.check("#strict"))).shown;
      const shown = await openThroughButton(page, join(work, name));
      const expected = artcMake(name, ["--name", name.replace(/\..*/, ""), ...options], "bad");
      assert.equal(expected.status, 1, `${name}: artc refuses it`);
      assert.equal(shown.problem, expected.lines.join("\n"), name);
      assert.equal(await page.textContent("#problem"), expected.lines.join("\n"));
      assert.equal(shown.shown, frameUrl, `${name}: the art shown stays`);
      assert.equal(shown.report.title, "Sunset");
      if (options.length) frameUrl = (await afterMake(page, () => page.uncheck("#strict"))).shown;
    }
    // A bad option is said as artc says it; the program shown stays.
    await afterMake(page, async () => {
      await page.fill("#pan-step", "0");
      await page.dispatchEvent("#pan-step", "change");
    });
    const refused = spawnSync(artc, ["make", "good.ans", "--name", "good", "--pan-step", "0"], { cwd: work, encoding: "utf8" });
    assert.equal(await page.textContent("#option-problem"), refused.stderr.split("\n")[0].replace(/^artc: /, ""));
    assert.equal(await page.evaluate(() => window.stripMaker.shown), frameUrl);
    // And the page goes on working.
    const next = await openThroughButton(page, write("next.bin", binArt(160, 25)));
    assert.equal(next.problem, null);
    assert.notEqual(next.shown, frameUrl);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("nothing is requested after the page has loaded", async () => {
    const page = await browser.context.newPage();
    const requests = [];
    page.on("request", (request) => requests.push(request.url()));
    await page.goto(makerUrl);
    await page.waitForFunction(() => window.stripMaker?.ready, null, { timeout: 15000 });
    assert.deepEqual(requests, [makerUrl]);
    requests.length = 0;
    const path = write("quiet.ans", ansArt(160, 25, ansInfo));
    await openThroughButton(page, path);
    await shownProgram(page);
    await setOptions(page, ["--credit", "QUIET"]);
    await shownProgram(page);
    await download(page, "#save-html");
    await download(page, "#save-png");
    if (kitCom) await download(page, "#save-com");
    // The made page runs as the frame's srcdoc, the downloads are blobs: none leaves the page.
    assert.deepEqual(requests.filter((url) => !url.startsWith("blob:")), []);
    await page.close();
  });

  test("a phone: the file button, the screen and its buttons", async () => {
    const phone = await launchChromium({
      viewport: { width: 390, height: 800 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    try {
      const page = await openMaker(phone.context);
      const button = await page.locator("#open").boundingBox();
      assert.ok(button.height >= 44 && button.width >= 44, JSON.stringify(button));
      const shown = await openThroughButton(page, write("phone.ans", ansArt(160, 25, ansInfo)));
      assert.equal(shown.problem, null);
      const frame = await shownProgram(page);
      const box = await page.locator("#program").boundingBox();
      assert.ok(box.x >= 0 && box.x + box.width <= 390.5, JSON.stringify(box));
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
      const screen = await frame.locator("#screen").boundingBox();
      assert.ok(screen.width >= 350, JSON.stringify(screen));
      const right = await frame.locator("#key-right").boundingBox();
      assert.ok(right.width >= 44 && right.height >= 44, JSON.stringify(right));
      const waits = await frame.evaluate(() => window.stripPage.waits);
      await frame.tap("#key-right");
      await frame.waitForFunction((before) => window.stripPage.waits > before, waits);
      assert.equal(await viewDiffers(frame, picture("phone.ans"), 1), 0);
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      await phone.close();
    }
  });
});
