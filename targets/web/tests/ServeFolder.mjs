// A static file server for the page's tests on 127.0.0.1 only, shared by every browser the tests
// drive.
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { brotliCompressSync } from 'node:zlib';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.mjs': 'text/javascript',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.txt': 'text/plain; charset=utf-8',
};

// Serves the files below the folder, and nothing outside it, on 127.0.0.1 at a free port, the
// folder's index.html also at its address. extraFiles adds files (path: body) and missingFiles
// (paths) answer 404 as if they were not there; cacheControl is what every answer allows caches to
// do; compress sends each answer compressed with brotli where the browser takes it, as a host
// does. requests lists what was asked for, each path with the bytes sent. The folder served can
// be changed (setFolder), as a new release replaces the files on a host. stop() also ends the
// connections the browser keeps open: the server is gone, as with no network.
export async function serveFolder(folder,
    { extraFiles = {}, missingFiles = [], cacheControl = 'no-store', compress = false } = {}) {
    let root = resolve(folder);
    const requests = [];
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const body = extraFiles[path];
        const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
        if (missingFiles.includes(path) ||
            (body === undefined && (!file.startsWith(root + sep) || !isFile(file)))) {
            response.writeHead(404).end();
            return;
        }
        const content = body ?? readFileSync(file);
        const brotli = compress && /\bbr\b/.test(request.headers['accept-encoding'] ?? '');
        response.writeHead(200, {
            'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream',
            'Cache-Control': cacheControl,
            ...(brotli ? { 'Content-Encoding': 'br', Vary: 'Accept-Encoding' } : {}),
        });
        const sent = brotli ? brotliCompressSync(content) : content;
        requests.push({ path, bytes: sent.length });
        response.end(sent);
    });
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    return {
        url: `http://127.0.0.1:${server.address().port}`,
        requests,
        setFolder: (newFolder) => { root = resolve(newFolder); },
        close: () => server.close(),
        stop: () => { server.close(); server.closeAllConnections(); },
    };
}

function isFile(path) {
    try {
        return statSync(path).isFile();
    } catch {
        return false;
    }
}
