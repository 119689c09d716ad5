// The page side of the browser build: starts the kit program with the
// page's own program data, shows its screen on the canvas at the scale the
// device wants, passes keys, swipes and the key buttons to it, wakes it when
// input arrives, blinks at the display's blink edges, keeps the screen's
// text in the page, says when the screen lacks the keys, and shows the exit
// status with a button to run again.
"use strict";

(function () {
  const Width = 640;
  const Height = 400;
  const Columns = 80;
  const Rows = 25;
  // A VGA text mode shows 70.086 frames a second; the cursor changes phase
  // every 8 frames, blinking characters every 16.
  const BlinkStepMs = 8000 / 70.086;
  // Keys not yet taken: past this many the oldest go, as in the host.
  const Backlog = 4096;
  const RepeatDelayMs = 500;
  const RepeatMs = 100;
  const SwipeStepsPerWidth = 40;
  const MinScale = 1 / 8;  // the smallest screen: 80 x 50 CSS pixels
  const TextDelayMs = 300;

  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const status = $("status");
  const focusHint = $("focus-hint");
  const breakButton = $("break");
  const restartButton = $("restart");
  const screenText = $("screen-text");
  const coarse = window.matchMedia("(pointer: coarse)");
  const landscape = window.matchMedia("(orientation: landscape)");
  const encoder = new TextEncoder();
  const name = ($("program-name")?.textContent ?? "").trim() || "the program";
  canvas.setAttribute("aria-label", `The screen of ${name}`);

  // What tests and benchmarks read: frames shown, times the program went
  // back to waiting for input, whether it runs, its exit status, the keys
  // the swipes and buttons gave.
  const state = {
    frames: 0, waits: 0, running: false, exitStatus: null, firstFrameAt: null, lastFrameAt: null,
    touchKeys: 0, screenText: "",
  };
  window.stripPage = state;

  let page = null;  // the program once loaded
  let image = null;
  let wake = null;
  let wakeScheduled = false;
  let inputPending = false;
  let textTimer = null;
  let blinking = false;  // inside a blink edge's repaint
  let blinkMask = 0;     // bit 0: a cursor shows; bit 1: cells blink
  let blinkTimer = null;
  let blinkStart = 0;
  let blinkStep = 0;
  let problem = null;
  const pending = [];    // keys pressed before the program started, in order
  let typedWaiting = false;  // keys or Ctrl-Break given since the program last looked

  // Embedded: shown with #embed, or as a frame's srcdoc (the maker page's).
  function embedded() { return window.location.hash === "#embed" || window.location.href === "about:srcdoc"; }

  // --- The program's side ---------------------------------------------------
  const calls = {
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
        state.firstFrameAt = state.lastFrameAt;
        performance.mark("strip-first-frame");
      }
      if (!blinking) scheduleText();
      setBlinking(blinks);
    },
    waitForInput(wakeUp) {
      wake = wakeUp;
      ++state.waits;
      if (inputPending || swipeSteps.length > 0) scheduleWake();
    },
    ended(exitStatus) {
      state.running = false;
      state.exitStatus = exitStatus;
      swipeSteps.length = 0;
      stopRepeats();
      enableKeyButtons(false);
      scheduleText();
      showStatus();
    },
  };

  // The program looks again as soon as the task that brought the input has
  // ended: keys that arrive in one task reach the keyboard queue together,
  // and what the program draws shows in the next frame. A message, not a
  // timer: it runs in a hidden page too and is never held back.
  const wakeChannel = new MessageChannel();
  wakeChannel.port1.onmessage = fireWake;
  function scheduleWake() {
    inputPending = true;
    if (wake === null || wakeScheduled) return;
    wakeScheduled = true;
    wakeChannel.port2.postMessage(0);
  }

  function fireWake() {
    if (!wakeScheduled) return;
    wakeScheduled = false;
    inputPending = false;
    const wakeUp = wake;
    wake = null;
    // A swipe's step goes in alone: only where nothing else waits.
    if (!typedWaiting) handSwipeStep();
    typedWaiting = false;
    wakeUp();
  }

  // Blink edges: a timer for each phase change that shows, none otherwise,
  // none while the page is hidden.
  function setBlinking(mask) {
    if (mask === blinkMask) return;
    blinkMask = mask;
    clearTimeout(blinkTimer);
    blinkTimer = null;
    if (mask !== 0) {
      blinkStart = performance.now() - blinkStep * BlinkStepMs;
      scheduleBlink();
    }
  }

  function scheduleBlink() {
    if (blinkMask === 0 || document.hidden || blinkTimer !== null) return;
    const every = blinkMask & 1 ? 1 : 2;  // the characters change phase every other step
    const next = (Math.floor(blinkStep / every) + 1) * every;
    const delay = Math.max(0, blinkStart + next * BlinkStepMs - performance.now());
    blinkTimer = setTimeout(() => {
      blinkTimer = null;
      blinkStep = next;
      blinking = true;
      page._web_blink(next);
      blinking = false;
      scheduleBlink();
    }, delay);
  }

  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      clearTimeout(blinkTimer);
      blinkTimer = null;
    } else {
      blinkStart = performance.now() - blinkStep * BlinkStepMs;
      scheduleBlink();
    }
  });

  // The screen's characters in the page, once the keys have stopped.
  function scheduleText() {
    clearTimeout(textTimer);
    textTimer = setTimeout(showText, TextDelayMs);
  }

  function showText() {
    textTimer = null;
    if (page === null) return;
    const codes = new Uint16Array(page.HEAPU8.buffer, page._web_screen_text(), Columns * Rows);
    const lines = [];
    for (let row = 0; row < Rows; ++row) lines.push(String.fromCharCode(...codes.subarray(row * Columns, (row + 1) * Columns)));
    const text = lines.join("\n");
    if (text !== state.screenText) {
      state.screenText = text;
      screenText.textContent = text;
    }
  }

  // --- Keys ------------------------------------------------------------------
  // A key for the program: before it has started, kept in order (the oldest
  // dropped past the backlog); gives whether it is a key of the PC keyboard,
  // or null when that is not known yet.
  function sendKey(key, code, modifiers) {
    if (page === null || (!state.running && state.exitStatus === null)) {
      pending.push([key, code, modifiers]);
      if (pending.length > Backlog) pending.shift();
      return null;
    }
    const taken = giveKey(key, code, modifiers);
    if (taken && state.running) {
      typedWaiting = true;
      scheduleWake();
    }
    return taken;
  }

  // The key to the program's host, for its next keyboard poll.
  function giveKey(key, code, modifiers) {
    const text = page._web_key_text();
    const bytes = encoder.encode(`${key.slice(0, 40)}\0${code.slice(0, 40)}\0`);
    page.HEAPU8.set(bytes.subarray(0, 127), text);
    return page._web_key(modifiers) !== 0;
  }

  // Before the program has loaded: the keys the browser would otherwise act
  // on in ways the screen does not want (scrolling, typing).
  const ScreenKeys = /^(Arrow\w+|PageUp|PageDown|Home|End|Escape|Enter|Backspace|Delete|Insert|Pause|Cancel|Clear| )$/;

  canvas.addEventListener("keydown", (event) => {
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    const taken = sendKey(event.key, event.code, modifiers);
    const early = taken === null && !event.metaKey && !event.altKey &&
      (event.ctrlKey ? event.code === "KeyC" || event.key === "Pause" : event.key.length === 1 || ScreenKeys.test(event.key));
    if (taken || early) event.preventDefault();
  });

  function focusScreen() {
    canvas.focus({ preventScroll: true });
  }

  // The screen has the keys when it has the focus in a focused window.
  function screenHasKeys() {
    return document.activeElement === canvas && document.hasFocus();
  }

  function showStatus() {
    const tap = coarse.matches ? "tap" : "click";
    const lacking = !screenHasKeys() && (state.running || (page === null && problem === null));
    focusHint.hidden = !lacking;
    focusHint.textContent = `${tap} here for the keys`;
    if (problem !== null) {
      status.textContent = problem;
    } else if (state.exitStatus !== null) {
      status.textContent = `${name} ended with exit status ${state.exitStatus}.`;
    } else {
      const what = state.running ? `${name} is running.` : `Loading ${name}…`;
      status.textContent = lacking ? `${what} The screen does not have the keys: ${tap} it for them.` : what;
    }
  }

  for (const target of [canvas, window]) {
    target.addEventListener("focus", showStatus);
    target.addEventListener("blur", showStatus);
  }
  focusHint.addEventListener("click", focusScreen);
  canvas.addEventListener("mousedown", focusScreen);

  // Swipes: the picture follows the finger; each 1/40 of the screen's width
  // travelled across is one Left or Right key, and on art taller than the
  // screen each cell's height travelled up or down one Down or Up key. Where
  // the art moves both ways a swipe keeps to the way it first clearly took;
  // art that cannot scroll leaves a swipe up or down to the page.
  let swipe = null;
  let canPan = true;
  let canScroll = false;
  canvas.addEventListener("pointerdown", (event) => {
    focusScreen();
    if (event.pointerType === "mouse") return;
    swipe = { id: event.pointerId, x: event.clientX, y: event.clientY, way: null };
    canvas.setPointerCapture?.(event.pointerId);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (swipe !== null && event.pointerId === swipe.id) swipeMoved(event.clientX, event.clientY);
  });
  for (const type of ["pointerup", "pointercancel"]) {
    canvas.addEventListener(type, (event) => {
      if (swipe !== null && event.pointerId === swipe.id) swipe = null;
    });
  }

  // The steps a move of the finger makes, queued for the program. A screen
  // with no width or height takes no swipe.
  const swipeSteps = [];  // keys, oldest first
  // For tests: the program waits for a key, with no swipe step left to hand it.
  Object.defineProperty(state, "idle", { get: () => wake !== null && !wakeScheduled && swipeSteps.length === 0 });
  function swipeMoved(x, y) {
    const box = canvas.getBoundingClientRect();
    if (!(box.width >= 1 && box.height >= 1)) {
      swipe = null;
      return;
    }
    const across = box.width / SwipeStepsPerWidth;
    const down = box.height / Rows;
    if (swipe.way === null) swipe.way = swipeWay(x - swipe.x, y - swipe.y, Math.min(across, down) / 2);
    if (swipe.way === "across") {
      const steps = Math.trunc((x - swipe.x) / across);
      if (steps === 0) return;
      swipe.x += steps * across;
      if (canPan) queueSteps(steps < 0 ? "ArrowRight" : "ArrowLeft", Math.abs(steps));
    } else if (swipe.way === "down") {
      const steps = Math.trunc((y - swipe.y) / down);
      if (steps === 0) return;
      swipe.y += steps * down;
      queueSteps(steps < 0 ? "ArrowDown" : "ArrowUp", Math.abs(steps));
    }
  }

  // Which way a swipe moves the picture: across where the art cannot scroll
  // (the browser scrolls the page for a swipe up or down there), up and down
  // where it scrolls but cannot pan; where it does both, the way the finger
  // has gone further once it is clear of where it started, else not yet known.
  function swipeWay(dx, dy, clear) {
    if (!canScroll) return "across";
    if (!canPan) return "down";
    if (Math.max(Math.abs(dx), Math.abs(dy)) < clear) return null;
    return Math.abs(dx) >= Math.abs(dy) ? "across" : "down";
  }

  // Steps for the program, past the backlog the oldest dropped; none on the
  // exit screen, where they would move the view of the next run.
  function queueSteps(key, count) {
    if (state.exitStatus !== null) return;
    for (let i = Math.min(count, Backlog); i > 0; --i) swipeSteps.push(key);
    if (swipeSteps.length > Backlog) swipeSteps.splice(0, swipeSteps.length - Backlog);
    if (state.running) scheduleWake();
  }

  // One step of a swipe or the wheel for the program's next poll, as a key
  // it sees alone, so that a fast swipe pans as far as the finger moved.
  function handSwipeStep() {
    if (swipeSteps.length === 0 || !state.running) return;
    const key = swipeSteps.shift();
    ++state.touchKeys;
    giveKey(key, key, 0);
  }

  // The wheel over the screen, or a touchpad's two-finger scroll: up and
  // down scroll art taller than the screen, sideways (or with Shift) pans
  // art wider than it, and the page scrolls only where the art cannot move
  // that way. A mouse wheel's notch (about 100 pixels, or 3 lines) is three
  // steps; a touchpad's small deltas add up to steps. Ctrl with the wheel
  // (and a touchpad's pinch) stays the browser's zoom.
  const WheelPixelsPerStep = 100 / 3;
  const WheelLinesPerStep = 1;
  const wheelSums = { across: 0, down: 0 };
  canvas.addEventListener("wheel", (event) => {
    if (!state.running || event.ctrlKey) return;
    let dx = event.deltaX;
    let dy = event.deltaY;
    if (event.shiftKey && dx === 0) [dx, dy] = [dy, 0];
    const pans = canPan && dx !== 0;
    const scrolls = canScroll && dy !== 0;
    if (!pans && !scrolls) return;
    event.preventDefault();
    if (pans) wheelSteps("across", dx, event.deltaMode, SwipeStepsPerWidth, "ArrowRight", "ArrowLeft");
    if (scrolls) wheelSteps("down", dy, event.deltaMode, Rows, "ArrowDown", "ArrowUp");
  }, { passive: false });

  // A wheel delta in steps: pixels, lines, or pages of a screen's steps.
  // What is left of a step waits for the next delta the same way.
  function wheelSteps(way, delta, mode, perPage, forward, back) {
    const steps = mode === WheelEvent.DOM_DELTA_PAGE ? delta * perPage
      : mode === WheelEvent.DOM_DELTA_LINE ? delta / WheelLinesPerStep : delta / WheelPixelsPerStep;
    if (Math.sign(steps) !== Math.sign(wheelSums[way])) wheelSums[way] = 0;
    wheelSums[way] += steps;
    // Within a millionth of a step is the step: deltas of a third of one add up.
    const whole = Math.trunc(wheelSums[way] + Math.sign(wheelSums[way]) * 1e-6);
    if (whole === 0) return;
    wheelSums[way] -= whole;
    queueSteps(whole > 0 ? forward : back, Math.min(Math.abs(whole), Backlog));
  }

  function touchKey(key) {
    ++state.touchKeys;
    sendKey(key, key, 0);
  }

  // A held button's repeat ends when the pointer leaves the button, the
  // window loses the focus, the page is hidden, the screen loses the keys or
  // the program ends.
  const repeatStops = new Set();
  function stopRepeats() {
    for (const stop of [...repeatStops]) stop();
  }
  window.addEventListener("blur", stopRepeats);
  canvas.addEventListener("blur", stopRepeats);
  document.addEventListener("visibilitychange", () => { if (document.hidden) stopRepeats(); });

  // The key buttons act while the program runs; on the exit screen those
  // that could no longer act are off (focus on one goes to Run again).
  function enableKeyButtons(on) {
    const buttons = [...document.querySelectorAll("#keys button:not(#restart)")];
    const focused = buttons.includes(document.activeElement);
    for (const button of buttons) button.disabled = !on;
    restartButton.hidden = on;
    if (!on && focused) restartButton.focus();
  }

  // Art that cannot pan shows no swipe hint across and no Left and Right
  // buttons; art that cannot scroll none up and down and no Up and Down
  // buttons, and leaves a swipe up or down to the page. Where it scrolls,
  // the finger on the screen does not scroll the page.
  function showMoveControls() {
    canPan = page._web_can_pan() !== 0;
    canScroll = page._web_can_scroll() !== 0;
    for (const element of document.querySelectorAll("#key-left, #key-right, .pan-words")) element.hidden = !canPan;
    for (const element of document.querySelectorAll("#key-up, #key-down, .scroll-words")) element.hidden = !canScroll;
    canvas.classList.toggle("scrolls", canScroll);
  }

  // The key buttons: a press gives the key at once; a held arrow (Left,
  // Right, Up, Down) repeats as a held key does.
  for (const button of document.querySelectorAll("#keys button[data-key]")) {
    const key = button.dataset.key;
    let delay = null;
    let repeat = null;
    const stop = () => {
      clearTimeout(delay);
      clearInterval(repeat);
      delay = repeat = null;
      repeatStops.delete(stop);
    };
    button.addEventListener("pointerdown", (event) => {
      if (event.button !== 0) return;
      stop();
      touchKey(key);
      if (button.hasAttribute("data-repeat")) {
        button.setPointerCapture?.(event.pointerId);
        delay = setTimeout(() => { repeat = setInterval(() => touchKey(key), RepeatMs); }, RepeatDelayMs);
        repeatStops.add(stop);
      }
    });
    for (const type of ["pointerup", "pointercancel", "lostpointercapture", "pointerleave"]) {
      button.addEventListener(type, stop);
    }
    // The button holds the pointer while pressed: leaving its box ends the repeat.
    button.addEventListener("pointermove", (event) => {
      if (!repeatStops.has(stop)) return;
      const box = button.getBoundingClientRect();
      if (event.clientX < box.left || event.clientX >= box.right || event.clientY < box.top || event.clientY >= box.bottom) stop();
    });
    // Enter or Space on the focused button.
    button.addEventListener("click", (event) => { if (event.detail === 0) touchKey(key); });
    button.addEventListener("contextmenu", (event) => event.preventDefault());
  }
  // The buttons leave the keys where they were.
  for (const button of document.querySelectorAll("#keys button")) {
    button.addEventListener("mousedown", (event) => event.preventDefault());
  }
  breakButton.addEventListener("click", () => {
    page._web_break();
    typedWaiting = true;
    scheduleWake();
  });
  restartButton.addEventListener("click", run);

  // --- Scale -----------------------------------------------------------------
  // The room the layout leaves the screen, in CSS pixels.
  function room() {
    const width = document.documentElement.clientWidth;
    const height = window.innerHeight;
    if (embedded()) return [width, height - 52];
    if (coarse.matches) return landscape.matches ? [width - 190, height - 16] : [width, height - 130];
    return [width - 24, height - 230];
  }

  // Whole device pixels for every VGA pixel: the largest whole scale that
  // fits. On a touch device, where that leaves more than a fifth of the
  // binding side unused, the screen fills that side instead (nearest
  // neighbour); so it does anywhere one device pixel a VGA pixel is too wide.
  let target = null;  // the device-pixel box wanted, or null when filling
  let nudges = 0;
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const [roomWidth, roomHeight] = room();
    const fits = Math.max(0, Math.min(roomWidth / Width, roomHeight / Height));
    let whole = Math.floor(fits * ratio);
    // A short window scrolls down; a narrow one never scrolls sideways.
    if (whole < 1) whole = Width / ratio <= roomWidth ? 1 : 0;
    nudges = 0;
    if (whole === 0 || ((coarse.matches || embedded()) && whole < 0.8 * fits * ratio)) {
      target = null;
      // However little room there is, the screen keeps some pixels.
      const scale = Math.max(MinScale, whole === 0 ? roomWidth / Width : fits);
      setSize(Width * scale, Height * scale);
    } else {
      target = { width: Width * whole, height: Height * whole };
      // Layout keeps sizes in 64ths of a CSS pixel: round up, so that the
      // snapped box does not fall a device pixel short.
      setSize(Math.ceil((target.width / ratio) * 64) / 64, Math.ceil((target.height / ratio) * 64) / 64);
    }
  }

  function setSize(width, height) {
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
  }

  // The device-pixel box as laid out: where snapping left it a pixel off
  // the whole multiple, the size is nudged by that pixel (a few times at most).
  if ("ResizeObserver" in window) {
    const observer = new ResizeObserver((entries) => {
      const box = entries[entries.length - 1].devicePixelContentBoxSize?.[0];
      if (!box || target === null || nudges >= 4) return;
      const ratio = window.devicePixelRatio || 1;
      const dx = target.width - box.inlineSize;
      const dy = target.height - box.blockSize;
      // Only snapping's pixel: a larger difference is a zoom the box does not show.
      if ((dx === 0 && dy === 0) || Math.abs(dx) > 2 || Math.abs(dy) > 2) return;
      ++nudges;
      setSize(parseFloat(canvas.style.width) + dx / ratio / 2, parseFloat(canvas.style.height) + dy / ratio / 2);
    });
    try {
      observer.observe(canvas, { box: "device-pixel-content-box" });
    } catch {
      observer.observe(canvas);
    }
  }

  function layout() {
    document.documentElement.classList.toggle("embed", embedded());
    $("touch-hint").hidden = !coarse.matches || problem !== null;
    fit();
    showStatus();
  }
  window.addEventListener("resize", fit);
  window.addEventListener("hashchange", layout);
  coarse.addEventListener?.("change", layout);
  landscape.addEventListener?.("change", fit);

  // --- Start -----------------------------------------------------------------
  // The page's program data (unpacked by the page's first script) into the
  // program's data block: the block must be one of this program's capacity;
  // the rest of the block is zeros.
  function loadData(data) {
    const at = page._web_kit_block();
    const size = page._web_kit_block_size();
    // The block's layout comes from the program: its marker, its header,
    // where the header gives the layout version and the capacity, and the
    // program's own version and capacity.
    const markerBytes = page._web_kit_marker_bytes();
    const marker = page.HEAPU8.subarray(page._web_kit_marker(), page._web_kit_marker() + markerBytes);
    const capacityAt = page._web_kit_capacity_at();
    if (data.length < page._web_kit_header_bytes() || marker.some((byte, i) => data[i] !== byte)) {
      throw new Error("the page's program data is not a program data block");
    }
    const versionAt = page._web_kit_version_at();
    const version = data[versionAt] | (data[versionAt + 1] << 8);
    if (version !== page._web_kit_version()) {
      throw new Error(`the page's program data has layout version ${version}; this page's program reads version ${page._web_kit_version()}`);
    }
    const pages = data[capacityAt] | (data[capacityAt + 1] << 8);
    const capacity = page._web_kit_capacity();
    if (pages !== capacity) {
      throw new Error(`the page's program data is made for a program of ${pages} pages; this page's program holds ${capacity}`);
    }
    if (data.length > size) {
      throw new Error(`the page's program data is ${data.length} bytes, longer than the ${size} bytes of this page's program's data block`);
    }
    page.HEAPU8.fill(0, at, at + size);
    page.HEAPU8.set(data, at);
  }

  function run() {
    state.running = true;
    state.exitStatus = null;
    enableKeyButtons(true);
    page._web_start();
    focusScreen();
    showStatus();
    // Keys pressed before the start reach the keyboard queue together.
    for (const [key, code, modifiers] of pending.splice(0)) sendKey(key, code, modifiers);
  }

  // A program that could not start takes no keys: no key buttons, no hint.
  function fail(error) {
    problem = `${name} could not start: ${startProblem(error)}`;
    pending.length = 0;
    enableKeyButtons(false);
    restartButton.hidden = true;
    $("touch-hint").hidden = true;
    layoutOnce();
    showStatus();
  }

  // Why the program cannot run, in the page's words: WebAssembly missing,
  // or refused by the site's policy; other failures without the runtime's
  // advice on building it.
  const NeedsWasm = "this page needs scripts and WebAssembly";
  const PolicyRefusal = `${NeedsWasm}, and the site's Content-Security-Policy refuses WebAssembly ` +
    "(its script-src must allow 'wasm-unsafe-eval')";
  function startProblem(error) {
    const text = String(error?.message ?? error);
    if (/Content.Security.Policy|CSP|wasm-unsafe-eval/i.test(text)) return PolicyRefusal;
    return text.replace(/^Aborted\((.*)\)/s, "$1").replace(/\.?\s*Build with -s ?ASSERTIONS\S* for more info\.?/g, "");
  }

  // The program compiles (from the page's first script on) while the page
  // lays itself out; it starts once it and its data are there.
  const started = window.stripStart ?? { code: Promise.reject(new Error("the page's program code is missing")), data: () => null };
  calls.instantiateWasm = (imports, receive) => {
    started.code.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch(fail);
    return {};
  };
  calls.print = () => {};
  calls.printErr = (text) => console.warn(text);
  Promise.all([create_kit(calls), started.code, started.data()]).then(([program, , data]) => {
    page = program;
    loadData(data);
    showMoveControls();
    run();
    layoutOnce();
  }).catch(fail);
  // The first screen is drawn before the page's layout work where the
  // program is ready first; else the layout is done before the page is
  // first painted.
  let laidOut = false;
  function layoutOnce() {
    if (laidOut) return;
    laidOut = true;
    layout();
  }
  requestAnimationFrame(layoutOnce);
})();
