// The README's picture of the maker page: strip240's art, exported as an
// .ANS and opened in make.html from disk, in headless Chromium at a device
// pixel ratio of 1.
//
//   node tests/web/maker_screenshot.mjs <make.html> <art.ans> <out.png>
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { launchChromium } from "./browser.mjs";

const [maker, art, out] = process.argv.slice(2).map((path) => resolve(path));
const browser = await launchChromium({ viewport: { width: 1060, height: 620 } });
const page = await browser.context.newPage();
await page.goto(pathToFileURL(maker).href);
await page.waitForFunction(() => window.stripMaker?.ready);
await page.setInputFiles("#file", art);
await page.waitForFunction(() => window.stripMaker.makes > 0);
await page.waitForFunction(() => window.stripMaker.loaded === window.stripMaker.shown);
const frame = await (await page.$("#program")).contentFrame();
await frame.waitForFunction(() => window.stripPage?.waits > 0);
await page.evaluate(() => window.scrollTo(0, document.getElementById("open-row").offsetTop - 8));
await page.screenshot({ path: out });
await browser.close();
