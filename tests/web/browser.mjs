// The installed Chromium, headless, through playwright-core (which downloads
// no browser): found on PATH or named by STRIP_CHROMIUM.
import { createRequire } from "node:module";
import { accessSync, constants, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { delimiter, dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, "..", "..", "web", "package.json"));
let chromium;
try {
  ({ chromium } = require("playwright-core"));
} catch {
  console.error("playwright-core is not installed: run (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts) once");
  process.exit(2);
}

export function findChromium() {
  if (process.env.STRIP_CHROMIUM) return process.env.STRIP_CHROMIUM;
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const path = join(folder, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  throw new Error("no Chromium found: install Debian's chromium or set STRIP_CHROMIUM");
}

// A fresh browser with its own profile folder; close() removes both.
// isMobile and hasTouch emulate a phone or tablet (a coarse pointer).
// screenScaleFactor starts the browser with that device pixel ratio, as a
// real high-DPI screen gives it (emulation leaves the device-pixel boxes
// that ResizeObserver reports in CSS pixels).
export async function launchChromium({
  deviceScaleFactor = 1, viewport = { width: 800, height: 640 }, isMobile = false, hasTouch = false,
  screenScaleFactor,
} = {}) {
  const profile = mkdtempSync(join(tmpdir(), "strip-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: [
      "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync",
      ...(screenScaleFactor
        ? [`--force-device-scale-factor=${screenScaleFactor}`, `--window-size=${viewport.width},${viewport.height}`]
        : []),
    ],
    viewport: screenScaleFactor ? null : viewport,
    ...(screenScaleFactor ? {} : { deviceScaleFactor }),
    isMobile,
    hasTouch,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Counts the canvas pixels that differ from the PNG's, leaving out the
// rectangles in skip ({x, y, width, height}).
export async function differingPixels(page, pngBase64, skip = []) {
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

// Touch input through the DevTools protocol: a finger down, moved and lifted.
export async function touch(page) {
  const session = await page.context().newCDPSession(page);
  const send = (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    start: (x, y) => send("touchStart", [{ x, y }]),
    move: (x, y) => send("touchMove", [{ x, y }]),
    end: () => send("touchEnd", []),
    detach: () => session.detach(),
  };
}
