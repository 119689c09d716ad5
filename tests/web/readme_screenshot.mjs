// The README's picture of the browser build: strip280's page in headless
// Chromium, panned a little, at a device pixel ratio of 1.
//
//   node tests/web/readme_screenshot.mjs <site folder> <out.png>
import { resolve } from "node:path";

import { launchChromium } from "./browser.mjs";
import { serveFolder } from "./static_server.mjs";

const [site, out] = process.argv.slice(2).map((path) => resolve(path));
const server = await serveFolder(site);
const browser = await launchChromium();
const page = await browser.context.newPage();
await page.setViewportSize({ width: 680, height: 640 });
await page.goto(`${server.url}strip280.html`);
await page.waitForFunction(() => window.stripPage?.waits > 0);
for (let i = 0; i < 60; ++i) {
  const waits = await page.evaluate(() => window.stripPage.waits);
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction((before) => window.stripPage.waits > before, waits);
}
await page.screenshot({ path: out });
await browser.close();
await server.close();
