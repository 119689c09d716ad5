// The maker page: an art file opened or dropped is read by the art tools'
// own readers (the maker program, in WebAssembly), made into a program by
// artc make's own making with the options of the form, and shown at once:
// the made page runs in the frame, exactly the page that is saved (as the
// frame's srcdoc: a document of the maker's own origin, which the browser
// starts in the maker's process, about twice as fast as a blob: URL). The
// page, the .COM and the picture are saved as downloads; nothing is sent
// anywhere.
"use strict";

(function () {
  // art::MakeTarget's values.
  const Dos = 1;
  const Web = 2;
  // The frame's height beyond the screen: the embedded page's key buttons.
  const KeysHeight = 60;

  const $ = (id) => document.getElementById(id);
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const fileInput = $("file");
  const problem = $("problem");
  const optionProblem = $("option-problem");
  const frame = $("program");
  // A srcdoc replaced before its document loaded gives one load, of the last.
  frame.addEventListener("load", () => { state.loaded = state.shown; });
  const fields = {
    name: $("name"), dosName: $("dos-name"), credit: $("credit"), panStep: $("pan-step"), rows: $("rows"),
    strict: $("strict"),
  };

  // What tests read: whether the maker has loaded, how many files and
  // changes it has answered and how many programs it has made, the last
  // report, the problems shown, why no .COM, which program the frame was
  // given (`shown`, a number) and which of them it has loaded.
  const state = {
    ready: false, answers: 0, makes: 0, report: null, problem: null, optionProblem: null, comProblem: null, shown: null,
    loaded: null,
  };
  window.stripMaker = state;

  let maker = null;
  let art = null;    // the art shown: { name (as artc is given it), bytes, values (the form's) }
  let made = null;   // { report, html, com, comProblem }
  let dosNameOption = false;
  let kitComProblem = null;

  function fromBase64(text) {
    const clean = text.replace(/\s+/g, "");
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(clean);
    const binary = atob(clean);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // --- The maker program's C API -----------------------------------------
  function put(bytes) {
    const at = maker._maker_input(bytes.length);
    if (at === 0) throw new Error("out of memory");
    maker.HEAPU8.set(bytes, at);
    return at;
  }

  function putText(text) {
    return put(encoder.encode(`${text.replace(/\0/g, "")}\0`));
  }

  function said() {
    const at = maker._maker_text();
    return decoder.decode(maker.HEAPU8.subarray(at, at + maker._maker_text_bytes()));
  }

  function take(bytes, target) {
    put(bytes);
    return target === undefined ? maker._maker_take_art() : maker._maker_take_kit(target);
  }

  // artc make's command line on the art taken: the report, or the refusal.
  function make(args) {
    const bytes = encoder.encode(args.map((arg) => `${arg.replace(/\0/g, "")}\0`).join(""));
    const at = put(bytes);
    maker._maker_make(at, bytes.length);
    return JSON.parse(said());
  }

  function output(target) {
    if (maker._maker_output(target) !== 0) return { problem: JSON.parse(said()).message };
    const at = maker._maker_output_bytes();
    return { bytes: maker.HEAPU8.slice(at, at + maker._maker_output_size()) };
  }

  function suggestedName(fileName) {
    maker._maker_suggested_name(putText(fileName));
    return said();
  }

  // --- The form --------------------------------------------------------------
  function values() {
    return {
      name: fields.name.value, dosName: fields.dosName.value, credit: fields.credit.value,
      panStep: fields.panStep.value.trim(), rows: fields.rows.value.trim(), strict: fields.strict.checked,
    };
  }

  function setValues(v) {
    fields.name.value = v.name;
    fields.dosName.value = v.dosName;
    fields.credit.value = v.credit;
    fields.panStep.value = v.panStep;
    fields.rows.value = v.rows;
    fields.strict.checked = v.strict;
  }

  // The art file's name as artc is given it: a name that would read as an
  // option is given as ./NAME, as on the command line.
  function artArgument(fileName) {
    return fileName.startsWith("-") ? `./${fileName}` : fileName;
  }

  function commandLine(artName, v) {
    const args = [artName, "--name", v.name];
    if (dosNameOption && v.dosName !== "") args.push("--dos-name", v.dosName);
    if (v.credit !== "") args.push("--credit", v.credit);
    if (v.panStep !== "") args.push("--pan-step", v.panStep);
    if (v.rows !== "") args.push("--rows", v.rows);
    if (v.strict) args.push("--strict");
    return args;
  }

  // --- Showing ---------------------------------------------------------------
  function showProblem(element, text) {
    element.textContent = text ?? "";
    element.hidden = !text;
    state[element === problem ? "problem" : "optionProblem"] = text ?? null;
  }

  // What artc says of a refusal: the lines said before it, then its message.
  function refusal(report) {
    return [...report.lines, report.message].join("\n");
  }

  function fact(list, term, value) {
    if (value === "" || value === null || value === undefined) return;
    const dt = document.createElement("dt");
    dt.textContent = term;
    const dd = document.createElement("dd");
    dd.textContent = value;
    list.append(dt, dd);
  }

  function sauceDate(date) {
    return /^\d{8}$/.test(date) ? `${date.slice(0, 4)}-${date.slice(4, 6)}-${date.slice(6)}` : date;
  }

  function showFacts(report) {
    const list = $("facts");
    list.replaceChildren();
    fact(list, "Title", report.title);
    fact(list, "Author", report.author);
    fact(list, "Group", report.group);
    fact(list, "Date", sauceDate(report.date));
    fact(list, "Size", `${report.width} × ${report.height} cells`);
    fact(list, "Shown", `${report.shownWidth} × ${report.shownHeight}, ${report.pages} ${report.pages === 1 ? "page" : "pages"}`);
    fact(list, "Bit 7", report.iceColours ? "bright backgrounds (iCE colours)" : "blink");
    if (report.comments.length > 0) fact(list, "Comments", report.comments.join("\n"));
    const lines = $("lines");
    lines.replaceChildren(...report.lines.map((line) => {
      const item = document.createElement("li");
      item.textContent = line;
      return item;
    }));
    fields.credit.placeholder = report.defaultCredit;
    fields.dosName.placeholder = report.comName.replace(/\.COM$/, "");
    // What artc make says of a .COM named after --name.
    const dosNameNote = $("dos-name-note");
    dosNameNote.textContent = dosNameOption ? report.dosNameLine ?? "" : "";
    dosNameNote.hidden = dosNameNote.textContent === "";
  }

  function showSaves() {
    const report = made.report;
    $("save-html").textContent = `Save ${report.htmlName}`;
    $("save-png").textContent = `Save ${report.pngName}`;
    const com = $("save-com");
    com.textContent = `Save ${report.comName}`;
    com.disabled = made.com === null;
    state.comProblem = made.comProblem;
    // A kit the page lacks is said once, below.
    $("save-note").textContent = made.comProblem === kitComProblem ? "" : made.comProblem ?? "";
    $("no-kit-com").hidden = kitComProblem === null;
  }

  // The frame as tall as the embedded page's layout wants it: the screen at
  // the frame's width, and the keys below.
  function fitFrame() {
    frame.style.height = `${Math.ceil((frame.clientWidth * 400) / 640) + KeysHeight}px`;
  }
  new ResizeObserver(fitFrame).observe(frame);

  // When the program restarts after a change of the form, the form keeps
  // the keys: the made page gives its screen the focus as it starts, which
  // goes back once, soon after the restart, to the field last focused.
  let lastField = null;
  let keepUntil = 0;
  $("options").addEventListener("focusin", (event) => { lastField = event.target; });
  window.addEventListener("blur", () => {
    const field = lastField;
    if (field === null || performance.now() > keepUntil) return;
    keepUntil = 0;
    setTimeout(() => field.focus(), 0);
  });

  // Makes the program of the art taken with the form's values; shows it, or
  // says why not (the art shown stays). Gives whether it was made.
  function remake(artName, v) {
    const began = performance.now();
    const report = make(commandLine(artName, v));
    if (report.status !== 0) return report;
    const madeAt = performance.now();
    const page = output(Web);
    state.timing = { make: madeAt - began, page: performance.now() - madeAt };
    if (page.problem) return { status: 1, message: page.problem, lines: report.lines };
    const html = new Blob([page.bytes], { type: "text/html" });
    // The program starts first; the .COM is made while it loads.
    frame.srcdoc = decoder.decode(page.bytes);
    state.shown = (state.shown ?? 0) + 1;
    const com = kitComProblem === null ? output(Dos) : { problem: null };
    made = {
      report, html,
      com: com.bytes ? new Blob([com.bytes], { type: "application/octet-stream" }) : null,
      comProblem: com.problem ?? kitComProblem,
    };
    state.report = report;
    ++state.makes;
    return report;
  }

  // A change of the form: the program made again at once; a bad value is
  // said as artc says it, the last good program stays.
  let lastTried = null;
  function optionsChanged() {
    if (art === null) return;
    const v = values();
    // One change can come twice (Enter, then the field's change as it loses the focus).
    const tried = JSON.stringify(v);
    if (tried === lastTried) return;
    lastTried = tried;
    keepUntil = performance.now() + 1000;
    const report = remake(art.name, v);
    ++state.answers;
    if (report.status !== 0) {
      showProblem(optionProblem, refusal(report));
      return;
    }
    art.values = v;
    showProblem(optionProblem, null);
    showFacts(report);
    showSaves();
  }

  for (const field of Object.values(fields)) field.addEventListener("change", optionsChanged);
  $("options").addEventListener("submit", (event) => {
    event.preventDefault();
    optionsChanged();
  });

  // --- Opening ---------------------------------------------------------------
  async function open(file) {
    if (maker === null) return;
    keepUntil = 0;
    try {
      await openFile(file);
    } finally {
      ++state.answers;
    }
  }

  async function openFile(file) {
    const name = artArgument(file.name);
    if (/\.txt$/i.test(file.name)) {
      showProblem(problem, `${name}: a strip list names other files; this page takes one art file (.ANS, .BIN or .XB), and artc make takes strip lists`);
      return;
    }
    if (maker._maker_check_size(file.size, putText(name)) !== 0) {
      showProblem(problem, JSON.parse(said()).message);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      showProblem(problem, `${name}: cannot read: ${error.message ?? error}`);
      return;
    }
    // A new file starts from artc make's defaults, named after the file;
    // --strict, a way of working, stays.
    const v = { name: suggestedName(file.name), dosName: "", credit: "", panStep: "", rows: "", strict: fields.strict.checked };
    take(bytes);
    const report = remake(name, v);
    if (report.status !== 0) {
      // The art shown stays, and so does the maker's copy of it.
      if (art !== null) take(art.bytes);
      if (art !== null && made !== null) make(commandLine(art.name, art.values));
      showProblem(problem, refusal(report));
      return;
    }
    art = { name, bytes, values: v };
    lastTried = JSON.stringify(v);
    setValues(v);
    $("file-name").textContent = file.name;
    showProblem(problem, null);
    showProblem(optionProblem, null);
    $("art").hidden = false;
    showFacts(report);
    showSaves();
    fitFrame();
  }

  fileInput.addEventListener("change", () => {
    const file = fileInput.files?.[0];
    if (file) open(file);
    fileInput.value = "";
  });

  // Dropping anywhere on the page.
  const dropHint = $("drop-hint");
  let dragDepth = 0;
  const carriesFiles = (event) => Array.from(event.dataTransfer?.types ?? []).includes("Files");
  window.addEventListener("dragenter", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    ++dragDepth;
    dropHint.hidden = false;
  });
  window.addEventListener("dragover", (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
  });
  window.addEventListener("dragleave", () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) dropHint.hidden = true;
  });
  window.addEventListener("drop", (event) => {
    event.preventDefault();
    dragDepth = 0;
    dropHint.hidden = true;
    const file = event.dataTransfer?.files?.[0];
    if (file) open(file);
  });

  // --- Saving ----------------------------------------------------------------
  function save(blob, fileName) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement("a");
    link.href = url;
    link.download = fileName;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  $("save-html").addEventListener("click", () => {
    if (made) save(made.html, made.report.htmlName);
  });
  $("save-com").addEventListener("click", () => {
    if (made?.com) save(made.com, made.report.comName);
  });
  $("save-png").addEventListener("click", async () => {
    if (!made) return;
    if (maker._maker_picture() !== 0) {
      $("save-note").textContent = JSON.parse(said()).message;
      return;
    }
    const width = maker._maker_picture_width();
    const height = maker._maker_picture_height();
    const at = maker._maker_picture_pixels();
    const pixels = maker.HEAPU8.slice(at, at + width * height);
    const palette = new Uint32Array(maker.HEAPU8.buffer, maker._maker_picture_palette(), 16).slice();
    save(await indexedPng(width, height, palette, pixels), made.report.pngName);
  });

  // A PNG of 8-bit palette pixels: the drawing is the picture tool's; the
  // browser's own deflate packs the rows.
  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function chunk(type, data) {
    const bytes = new Uint8Array(12 + data.length);
    const view = new DataView(bytes.buffer);
    view.setUint32(0, data.length);
    bytes.set(encoder.encode(type), 4);
    bytes.set(data, 8);
    let crc = 0xffffffff;
    for (let i = 4; i < 8 + data.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    view.setUint32(8 + data.length, (crc ^ 0xffffffff) >>> 0);
    return bytes;
  }
  async function indexedPng(width, height, palette, pixels) {
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header.set([8, 3, 0, 0, 0], 8);  // 8 bits, palette, deflate, no filter method, no interlace
    const colours = new Uint8Array(48);
    palette.forEach((rgb, i) => colours.set([rgb >>> 16, (rgb >>> 8) & 0xff, rgb & 0xff], 3 * i));
    const rows = new Uint8Array((width + 1) * height);  // each row led by filter 0
    for (let y = 0; y < height; ++y) rows.set(pixels.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
    const packed = new Uint8Array(await new Response(new Blob([rows]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer());
    const signature = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    return new Blob([signature, chunk("IHDR", header), chunk("PLTE", colours), chunk("IDAT", packed), chunk("IEND", new Uint8Array(0))], { type: "image/png" });
  }

  // --- Start -----------------------------------------------------------------
  function start(program) {
    maker = program;
    take(encoder.encode(JSON.parse($("kit-page").textContent)), Web);
    const com = $("kit-com").textContent.trim();
    if (com === "") {
      kitComProblem = $("no-kit-com").textContent;
    } else {
      take(fromBase64(com), Dos);
    }
    // The DOS name is an option of artc make where it knows --dos-name: the
    // command line is refused as a command line only where it does not.
    take(new Uint8Array(0));
    dosNameOption = make(["probe.ans", "--name", "probe", "--dos-name", "PROBE"]).status !== 2;
    $("dos-name-field").hidden = !dosNameOption;
    state.ready = true;
  }

  // The maker's WebAssembly is raw deflate in base64, unpacked by the
  // browser's own DecompressionStream.
  async function makerCode() {
    if (typeof DecompressionStream !== "function") {
      throw new Error("this page needs DecompressionStream, which this browser lacks");
    }
    const packed = new Response(fromBase64($("maker-code").textContent)).body;
    return new Response(packed.pipeThrough(new DecompressionStream("deflate-raw"))).arrayBuffer();
  }

  makerCode()
    .then((code) => create_maker({ wasmBinary: code, print: () => {}, printErr: () => {} }))
    .then(start)
    .catch((error) => showProblem(problem, `The maker could not start: ${error.message ?? error}`));
})();
