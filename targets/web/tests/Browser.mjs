// The browser and the server of the page's tests: Debian's Chromium in headless mode, driven by
// puppeteer-core in a new, empty profile, and a static file server for the page on 127.0.0.1 only.
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import puppeteer from 'puppeteer-core';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
    '.txt': 'text/plain; charset=utf-8',
};

// Serves the files below the folder, and nothing outside it, on 127.0.0.1 at a free port.
// missingFiles (paths) answer 404 as if they were not there; cacheControl is what every answer
// allows caches to do. The folder served can be changed (setFolder) as a new release replaces the
// files on a host. stop() also ends the connections the browser keeps open: the server is gone,
// as with no network.
export async function serveFolder(folder, { missingFiles = [], cacheControl = 'no-store' } = {}) {
    let root = resolve(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
        if (missingFiles.includes(path) || !file.startsWith(root + sep) || !isFile(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream',
            'Cache-Control': cacheControl,
        });
        response.end(readFileSync(file));
    });
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    return {
        url: `http://127.0.0.1:${server.address().port}`,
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

// Debian's Chromium, headless, in a new profile that puppeteer removes again. Its sandbox needs
// user namespaces that a root process cannot use; only then is it switched off.
export function openChromium() {
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'];
    if (process.getuid() === 0)
        args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args,
        pipe: true });
}
