// The page's first script, in its head right after its program: the
// program and the program data are raw deflate in base64; it unpacks the
// program with the browser's own DecompressionStream and starts compiling it
// while the rest of the page is parsed, and unpacks the program data when
// the page's script (web.js), which takes what it gives or says why there is
// nothing, asks for it, or as soon as it is parsed (a line after it asks).
"use strict";

window.stripStart = (() => {
  // A damaged or hostile block stops here, far past any program's block.
  const MostDataBytes = 16 << 20;

  function fromBase64(text) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // An element's bytes as a stream of their unpacked bytes; throws an error
  // whose words `what` begins.
  function unpacked(id, what) {
    const element = document.getElementById(id);
    if (!element) throw new Error(`the page holds no ${what}`);
    let bytes;
    try {
      bytes = fromBase64(element.textContent.trim());
    } catch {
      throw new Error(`the page's ${what} is not readable base64`);
    }
    return new Response(bytes).body.pipeThrough(new DecompressionStream("deflate-raw"));
  }

  const damaged = (what) => (error) => {
    if (/Content.Security.Policy|CSP|wasm-unsafe-eval/i.test(String(error?.message ?? error))) throw error;
    throw new Error(`the page's ${what} is damaged: ${error?.message ?? error}`);
  };

  async function code() {
    if (typeof WebAssembly !== "object") throw new Error("this page needs scripts and WebAssembly, and this browser has WebAssembly turned off");
    if (typeof DecompressionStream !== "function") {
      throw new Error("this page needs scripts, WebAssembly and DecompressionStream, and this browser lacks DecompressionStream");
    }
    const stream = unpacked("program-code", "program code");
    if (WebAssembly.compileStreaming) {
      return WebAssembly.compileStreaming(new Response(stream, { headers: { "Content-Type": "application/wasm" } }))
        .catch(damaged("program code"));
    }
    const bytes = await new Response(stream).arrayBuffer().catch(damaged("program code"));
    return WebAssembly.compile(bytes).catch(damaged("program code"));
  }

  let unpacking = null;
  function data() {
    if (unpacking === null) {
      unpacking = unpackData();
      unpacking.catch(() => {});  // looked at and said by the page
    }
    return unpacking;
  }

  async function unpackData() {
    if (typeof DecompressionStream !== "function") return null;  // said for the code
    const reader = unpacked("program-data", "program data").getReader();
    const parts = [];
    let length = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        length += value.length;
        if (length > MostDataBytes) {
          reader.cancel();
          throw new RangeError(`the page's program data is more than ${MostDataBytes} bytes, longer than any program's data block`);
        }
        parts.push(value);
      }
    } catch (error) {
      if (error instanceof RangeError) throw error;
      damaged("program data")(error);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // The code's failure is looked at here and said by the page, once.
  const compiled = code();
  compiled.catch(() => {});
  return { code: compiled, data };
})();
