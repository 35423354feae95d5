// Measures the page as a phone meets it, beside a plain HTML page with the same twelve inputs and
// two buttons: the bytes on the wire, the time to the first frame with the form and, for the
// calculator, from a click on 보스몹 to the frame with its report, on a first visit and on a repeat
// visit, and the memory of the page's renderer; then Lighthouse's performance score of the page
// with the times it is made of, on its phone and its desktop preset. Not a test: it prints two
// tables. The files are served as a static host serves them: compressed with brotli, with an ETag
// and ten minutes of caching. The phone is Lighthouse's mobile profile: 1.6 Mbit/s down, 750
// kbit/s up, 150 ms round trip, the CPU slowed four times, 360 x 740 CSS pixels at 3x, touch.
//   node Benchmark.mjs <build-web folder>
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, relative } from 'node:path';
import { brotliCompressSync } from 'node:zlib';
import { openEngine } from './Engines.mjs';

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
        counted.bytes += file.body.length;
        response.writeHead(200, headers).end(file.body);
    });
    // The compressed bytes of every file sent, whoever asked: the page or its service worker.
    const counted = { bytes: 0 };
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    return { url: `http://127.0.0.1:${server.address().port}`, counted,
        close: () => server.close() };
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

// One visit: the bytes that came over the wire (the files' compressed bodies), the page's time (from the start of the
// navigation) at which the first frame with the form was drawn, and for the calculator the time
// from a click on its boss button to the frame with the report.
async function visit(engine, server, path, withReport) {
    const before = server.counted.bytes;
    await engine.raw.goto(`${server.url}${path}`, { waitUntil: 'domcontentloaded' });
    const time = await engine.raw.evaluate(() => new Promise((drawn) => {
        const drawnOnce = () => requestAnimationFrame(() => drawn(performance.now()));
        if (document.querySelectorAll('button').length >= 2)
            drawnOnce();
        else
            addEventListener('DOMContentLoaded', drawnOnce);
    }));
    let report = null;
    if (withReport) {
        // In place of what the field holds: the page keeps the texts of the last visit.
        await engine.raw.evaluate(() => document.getElementById('lineEdit_StatPoint').select());
        await engine.raw.type('#lineEdit_StatPoint', '150');
        report = await engine.raw.evaluate(() => new Promise((shown) => {
            const result = document.getElementById('result');
            const clicked = performance.now();
            new MutationObserver(() => {
                if (result.open)
                    requestAnimationFrame(() => shown(performance.now() - clicked));
            }).observe(result, { attributes: true });
            document.getElementById('pushButton').click();
        }));
    }
    // Whatever the calculator keeps for the next visit (its service worker's cache) is
    // filled, and counted; the plain page keeps nothing.
    if (withReport)
        await engine.raw.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await new Promise((resolve) => setTimeout(resolve, 3000));
    return { bytes: server.counted.bytes - before, time, report };
}

async function measure(server, path, withReport) {
    const engine = await openEngine('chromium', { width: 360, height: 740, mobile: true,
        hasTouch: true });
    try {
        const session = await engine.raw.createCDPSession();
        await session.send('Network.enable');
        await session.send('Emulation.setDeviceMetricsOverride',
            { width: 360, height: 740, deviceScaleFactor: 3, mobile: true });
        await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
        await session.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
            downloadThroughput: 1600000 / 8, uploadThroughput: 750000 / 8 });
        const first = await visit(engine, server, path, withReport);
        const memory = rendererMemory(engine.raw.browser().process().pid);
        const repeat = await visit(engine, server, path, withReport);
        return { first, repeat, memory };
    } finally {
        await engine.close();
    }
}

// Lighthouse's performance category of the page on its phone and its desktop preset, in Chromium,
// with Lighthouse's own throttling: the score and what it is made of (first and largest
// contentful paint, total blocking time), each the median of three runs.
async function lighthousePerformance(url) {
    const { default: lighthouse, desktopConfig } = await import('lighthouse');
    const metrics = { score: 'score', fcp: 'first-contentful-paint',
        lcp: 'largest-contentful-paint', tbt: 'total-blocking-time' };
    const presets = {};
    let version = '';
    for (const [preset, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
        const runs = [];
        for (let round = 0; round < 3; round++) {
            const engine = await openEngine('chromium');
            try {
                const { lhr } = await lighthouse(url, { logLevel: 'error',
                    onlyCategories: ['performance'] }, config, engine.raw);
                version = lhr.lighthouseVersion;
                runs.push(Object.fromEntries(Object.entries(metrics).map(([key, audit]) =>
                    [key, key === 'score' ? lhr.categories.performance.score * 100 :
                        lhr.audits[audit].numericValue])));
            } finally {
                await engine.close();
            }
        }
        presets[preset] = Object.fromEntries(Object.keys(metrics).map((key) =>
            [key, median(runs.map((run) => run[key]))]));
    }
    return { version, ...presets };
}

const median = (values) => [...values].sort((a, b) => a - b)[1];
const seconds = (ms) => `${(ms / 1000).toFixed(2)} s`;
const server = await serve(files());
try {
    // Three rounds, the two pages one after the other in each; the medians are shown.
    const rounds = { calculator: [], plain: [] };
    for (let round = 0; round < 3; round++) {
        rounds.calculator.push(await measure(server, '/index.html', true));
        rounds.plain.push(await measure(server, '/plain.html', false));
    }
    const medians = (runs) => Object.fromEntries(['first', 'repeat'].map((kind) => [kind,
        Object.fromEntries(['bytes', 'time', 'report'].map((key) =>
            [key, runs[0][kind][key] === null ? null : median(runs.map((run) => run[kind][key]))]))])
        .concat([['memory', median(runs.map((run) => run.memory))]]));
    const calculator = medians(rounds.calculator);
    const plain = medians(rounds.plain);
    const row = (what, value) => console.log(`| ${what} | ${value(calculator)} | ${value(plain)} |`);
    console.log('| median of 3 | this page | a plain HTML page with the same 12 inputs and 2 buttons |');
    console.log('|---|---:|---:|');
    row('bytes on the wire, first visit', (m) => m.first.bytes.toLocaleString('en'));
    row('first frame, first visit', (m) => seconds(m.first.time));
    row('click to report on screen, first visit',
        (m) => (m.first.report === null ? '' : seconds(m.first.report)));
    row('bytes on the wire, repeat visit', (m) => m.repeat.bytes.toLocaleString('en'));
    row('first frame, repeat visit', (m) => seconds(m.repeat.time));
    row('click to report on screen, repeat visit',
        (m) => (m.repeat.report === null ? '' : seconds(m.repeat.report)));
    row('renderer memory (RSS)', (m) => `${Math.round(m.memory)} MB`);
    console.log(`first frame against the plain page's: ${(calculator.first.time / plain.first.time)
        .toFixed(2)}× on a first visit, ${(calculator.repeat.time / plain.repeat.time).toFixed(2)}×
        on a repeat visit`.replace(/\s+/g, ' '));

    const lighthouseScores = await lighthousePerformance(`${server.url}/index.html`);
    const scored = (what, value) => console.log(
        `| ${what} | ${value(lighthouseScores.mobile)} | ${value(lighthouseScores.desktop)} |`);
    console.log('');
    console.log(`| Lighthouse ${lighthouseScores.version} performance, median of 3 | mobile | desktop |`);
    console.log('|---|---:|---:|');
    scored('score', (m) => Math.round(m.score));
    scored('first contentful paint', (m) => seconds(m.fcp));
    scored('largest contentful paint', (m) => seconds(m.lcp));
    scored('total blocking time', (m) => `${Math.round(m.tbt)} ms`);
} finally {
    server.close();
}
