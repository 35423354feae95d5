// Measures the page as a phone meets it, beside a plain HTML page with the same twelve inputs and
// two buttons: the bytes on the wire and the time to the first frame with the window, on a first
// visit and on a repeat visit, and the memory of the page's renderer. Not a test: it prints a
// table. The files are served as a static host serves them: compressed with brotli, with an ETag
// and ten minutes of caching. The phone is Lighthouse's mobile profile: 1.6 Mbit/s down, 750
// kbit/s up, 150 ms round trip, the CPU slowed four times, 360 x 740 CSS pixels at 3x, touch.
//   node Benchmark.mjs <build-web folder>
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, relative } from 'node:path';
import { brotliCompressSync } from 'node:zlib';
import { openBrowser, waitFor } from './Browser.mjs';

const [folder] = process.argv.slice(2);
const contentTypes = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
    '.png': 'image/png', '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
    '.txt': 'text/plain; charset=utf-8',
};
// The form's labels, for the twelve fields: five totals, five levels, the points, the defence.
const labels = ['데미지', '보스 데미지', '방어율 무시', '크리티컬발동', '크리 데미지', '크리티컬발동',
    '크리 데미지', '방어율 무시', '데미지', '보스데미지', 'Point', '몹 방어율'];
const plainPage = `<!doctype html><html lang="ko"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>모라벨</title></head>
<body>${labels.map((label) => `<label>${label} <input inputmode="decimal"></label><br>`).join('')}
<button>일반몹</button> <button>보스몹</button></body></html>`;

// Every file of the folder, compressed once, with its ETag.
function files() {
    const found = {};
    const walk = (dir) => {
        for (const name of readdirSync(dir)) {
            const path = join(dir, name);
            if (statSync(path).isDirectory()) {
                walk(path);
            } else if (contentTypes[extname(name)]) {
                const body = brotliCompressSync(readFileSync(path));
                found[`/${relative(folder, path)}`] = { body, type: contentTypes[extname(name)],
                    etag: `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"` };
            }
        }
    };
    walk(folder);
    found['/plain.html'] = { body: brotliCompressSync(plainPage), type: contentTypes['.html'],
        etag: '"plain"' };
    return found;
}

async function serve(served) {
    const server = createServer((request, response) => {
        const file = served[new URL(request.url, 'http://127.0.0.1').pathname];
        if (!file) {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': file.type, 'Content-Encoding': 'br', ETag: file.etag,
            'Cache-Control': 'max-age=600', Vary: 'Accept-Encoding' };
        if (request.headers['if-none-match'] === file.etag) {
            response.writeHead(304, headers).end();
            return;
        }
        response.writeHead(200, headers).end(file.body);
    });
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    return { url: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// The largest resident set of the browser's renderers, in MB.
function rendererMemory(browserPid) {
    const children = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,rss=,args=']).toString().split('\n')
        .map((line) => line.trim().match(/^(\d+)\s+(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean)
        .map(([, pid, ppid, rss, args]) => ({ pid: +pid, ppid: +ppid, rss: +rss, args }));
    const ours = new Set([browserPid]);
    for (let grown = true; grown;) {
        grown = false;
        for (const process of children) {
            if (ours.has(process.ppid) && !ours.has(process.pid)) {
                ours.add(process.pid);
                grown = true;
            }
        }
    }
    const renderers = children.filter(({ pid, args }) => ours.has(pid) && args.includes('--type=renderer'));
    return Math.max(...renderers.map(({ rss }) => rss)) / 1024;
}

// One visit: the bytes that came over the wire and the page's time (from the start of the
// navigation) at which the first frame with the window was drawn.
async function visit(page, url, shown) {
    let bytes = 0;
    const counting = ({ encodedDataLength }) => { bytes += encodedDataLength; };
    page.onNetwork = counting;
    await page.send('Page.navigate', { url });
    const time = await waitFor(page, `(${shown}) && new Promise((drawn) =>
        requestAnimationFrame(() => requestAnimationFrame(() => drawn(performance.now()))))`,
        'the first frame', 120000);
    page.onNetwork = null;
    return { bytes, time };
}

async function measure(server, path, shown) {
    const page = await openBrowser();
    try {
        await page.send('Network.enable');
        page.on('Network.loadingFinished', (event) => page.onNetwork?.(event));
        await page.send('Emulation.setDeviceMetricsOverride',
            { width: 360, height: 740, deviceScaleFactor: 3, mobile: true });
        await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        await page.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        await page.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
            downloadThroughput: 1600000 / 8, uploadThroughput: 750000 / 8 });
        const first = await visit(page, `${server.url}${path}`, shown);
        // Whatever the page keeps for the next visit (its service worker's cache) is filled.
        await page.evaluate(`navigator.serviceWorker?.getRegistration().then((r) => r &&
            navigator.serviceWorker.ready) ?? null`);
        await new Promise((resolve) => setTimeout(resolve, 3000));
        const memory = rendererMemory(page.pid);
        const repeat = await visit(page, `${server.url}${path}`, shown);
        return { first, repeat, memory };
    } finally {
        await page.close();
    }
}

const server = await serve(files());
try {
    const windowShown = `(() => {
        const walk = (root) => [...root.querySelectorAll('*')].some((element) =>
            element.classList.contains('qt-window') || (element.shadowRoot && walk(element.shadowRoot)));
        const screen = document.getElementById('screen');
        return screen !== null && walk(screen) && (document.getElementById('status')?.hidden ?? true);
    })()`;
    const calculator = await measure(server, '/index.html', windowShown);
    const plain = await measure(server, '/plain.html', `document.querySelectorAll('button').length === 2`);
    const row = (what, value) => console.log(`| ${what} | ${value(calculator)} | ${value(plain)} |`);
    console.log('| | this page | a plain HTML page with the same 12 inputs and 2 buttons |');
    console.log('|---|---:|---:|');
    row('bytes on the wire, first visit', (m) => m.first.bytes.toLocaleString('en'));
    row('first frame with the window, first visit', (m) => `${(m.first.time / 1000).toFixed(2)} s`);
    row('bytes on the wire, repeat visit', (m) => m.repeat.bytes.toLocaleString('en'));
    row('first frame, repeat visit', (m) => `${(m.repeat.time / 1000).toFixed(2)} s`);
    row('renderer memory (RSS)', (m) => `${Math.round(m.memory)} MB`);
} finally {
    server.close();
}
