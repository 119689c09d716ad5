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
