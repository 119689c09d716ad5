// The maker page's own WebAssembly under Node.js on every file of the
// readers' corpus folders: the same lines as the native maker_outcomes,
// "<folder>/<file> <report>", for tests/web/run-web-tests to compare.
//
//   node tests/web/maker_outcomes.mjs <maker.js> <corpus folder>...
import { createRequire } from "node:module";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { basename, dirname, join, resolve } from "node:path";

const [makerScript, ...folders] = process.argv.slice(2).map((path) => resolve(path));
if (!makerScript || folders.length === 0) {
  console.error("usage: node maker_outcomes.mjs <maker.js> <corpus folder>...");
  process.exit(2);
}
const createMaker = createRequire(import.meta.url)(makerScript);
const maker = await createMaker({
  wasmBinary: readFileSync(join(dirname(makerScript), "maker.wasm")), print: () => {}, printErr: () => {},
});
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function put(bytes) {
  const at = maker._maker_input(bytes.length);
  maker.HEAPU8.set(bytes, at);
  return at;
}

const extension = { bin: ".bin", xb: ".xb" };
const out = [];
for (const folder of folders) {
  const kind = basename(folder);
  const names = readdirSync(folder).filter((name) => !name.startsWith(".") && statSync(join(folder, name)).isFile()).sort();
  for (const name of names) {
    put(readFileSync(join(folder, name)));
    maker._maker_take_art();
    const args = encoder.encode(`${name}${extension[kind] ?? ".ans"}\0--name\0fuzz\0`);
    maker._maker_make(put(args), args.length);
    const at = maker._maker_text();
    out.push(`${kind}/${name} ${decoder.decode(maker.HEAPU8.subarray(at, at + maker._maker_text_bytes()))}\n`);
  }
}
process.stdout.write(out.join(""));
