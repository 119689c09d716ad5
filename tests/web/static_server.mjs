// A plain static file server on 127.0.0.1 for the browser tests and the
// benchmark: files of one folder with their content types, and only the
// headers a test asks for (a Content-Security-Policy, say). Counts the bytes
// it sends.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};

// Serves root on a free port; resolves to { url, sent(), close() }.
// wasmType overrides the .wasm content type, as servers that do not know it
// send; headers are sent with every file.
export function serveFolder(root, { wasmType, headers = {} } = {}) {
  let bytesSent = 0;
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const type = extname(file) === ".wasm" && wasmType ? wasmType : Types[extname(file)] ?? "application/octet-stream";
      response.writeHead(200, { ...headers, "Content-Type": type, "Content-Length": body.length });
      response.end(body);
      bytesSent += body.length;
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        sent: () => bytesSent,
        // The browser may keep its connections open: they end here.
        close: () => new Promise((done) => {
          server.close(done);
          server.closeAllConnections?.();
        }),
      });
    });
  });
}
