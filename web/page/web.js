// The page side of the browser build: shows the program's screen on the
// canvas, passes the canvas's key events to it, wakes it when input arrives,
// blinks the cursor, and shows the exit status with a button to run again.
"use strict";

var StripWeb = (function () {
  const Width = 640;
  const Height = 400;
  const Rows = 25;
  // A VGA text mode shows 70.086 frames a second; the cursor blinks every
  // 8 frames, blinking characters every 16.
  const BlinkStepMs = 8000 / 70.086;
  const WakeFallbackMs = 100;

  function start(createProgram, name) {
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d", { alpha: false });
    const status = document.getElementById("status");
    const breakButton = document.getElementById("break");
    const restartButton = document.getElementById("restart");
    const encoder = new TextEncoder();

    // What tests and benchmarks read: frames shown, times the program went
    // back to waiting for input, whether it runs, its exit status.
    const state = { frames: 0, waits: 0, running: false, exitStatus: null, firstFrameAt: null, lastFrameAt: null };
    window.stripPage = state;

    let image = null;
    let wake = null;
    let wakeScheduled = false;
    let inputPending = false;
    let blinkTimer = null;
    let blinkStep = 0;

    const page = {
      present(pixels, spans, blinks) {
        if (image === null || image.data.buffer !== page.HEAPU8.buffer) {
          image = new ImageData(new Uint8ClampedArray(page.HEAPU8.buffer, pixels, Width * Height * 4), Width, Height);
        }
        const span = new Int16Array(page.HEAPU8.buffer, spans, Rows * 2);
        for (let row = 0; row < Rows; ++row) {
          const first = span[2 * row];
          const last = span[2 * row + 1];
          if (first <= last) context.putImageData(image, 0, 0, first * 8, row * 16, (last - first + 1) * 8, 16);
        }
        ++state.frames;
        state.lastFrameAt = performance.now();
        if (state.firstFrameAt === null) {
          state.firstFrameAt = performance.now();
          performance.mark("strip-first-frame");
        }
        setBlinking(blinks !== 0);
      },
      waitForInput(wakeUp) {
        wake = wakeUp;
        ++state.waits;
        if (inputPending) scheduleWake();
      },
      ended(exitStatus) {
        state.running = false;
        state.exitStatus = exitStatus;
        status.textContent = `${name} ended with exit status ${exitStatus}.`;
        breakButton.disabled = true;
        restartButton.hidden = false;
      },
    };

    // The program looks again at the next frame: keys that arrive before it
    // reach the keyboard queue together, and what it draws shows in that frame.
    function scheduleWake() {
      inputPending = true;
      if (wake === null || wakeScheduled) return;
      wakeScheduled = true;
      requestAnimationFrame(fireWake);
      setTimeout(fireWake, WakeFallbackMs);  // where frames are held back (a hidden page)
    }

    function fireWake() {
      if (!wakeScheduled) return;
      wakeScheduled = false;
      inputPending = false;
      const wakeUp = wake;
      wake = null;
      wakeUp();
    }

    function setBlinking(on) {
      if (on && blinkTimer === null) {
        blinkStep = 0;
        blinkTimer = setInterval(() => page._web_blink(++blinkStep), BlinkStepMs);
      } else if (!on && blinkTimer !== null) {
        clearInterval(blinkTimer);
        blinkTimer = null;
      }
    }

    function run() {
      state.running = true;
      state.exitStatus = null;
      status.textContent = `${name} is running.`;
      breakButton.disabled = false;
      restartButton.hidden = true;
      canvas.focus({ preventScroll: true });
      page._web_start();
    }

    canvas.addEventListener("keydown", (event) => {
      if (!page._web_key) return;
      const text = page._web_key_text();
      const bytes = encoder.encode(`${event.key.slice(0, 40)}\0${event.code.slice(0, 40)}\0`);
      page.HEAPU8.set(bytes.subarray(0, 127), text);
      const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
      if (page._web_key(modifiers)) {
        event.preventDefault();
        if (state.running) scheduleWake();
      }
    });
    canvas.addEventListener("mousedown", () => canvas.focus({ preventScroll: true }));
    breakButton.addEventListener("click", () => {
      page._web_break();
      scheduleWake();
      canvas.focus({ preventScroll: true });
    });
    restartButton.addEventListener("click", run);

    // Whole device pixels for every canvas pixel: the largest whole scale
    // that fits the window, at least 1.
    function fit() {
      const ratio = window.devicePixelRatio || 1;
      const room = Math.min((document.documentElement.clientWidth - 24) / Width, (window.innerHeight - 160) / Height);
      const scale = Math.max(1, Math.floor(room * ratio));
      canvas.style.width = `${(Width * scale) / ratio}px`;
      canvas.style.height = `${(Height * scale) / ratio}px`;
    }
    fit();
    window.addEventListener("resize", fit);

    createProgram(page).then(run, (error) => {
      status.textContent = `${name} could not start: ${error}`;
    });
  }

  return { start };
})();
