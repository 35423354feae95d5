// Measures the page as a player meets it, beside a plain HTML page with the same twelve inputs and
// two buttons and beside the page's own markup with its style sheet and scripts taken out, which
// tells what its markup costs from what its style and scripts add: the bytes on the wire, the
// time to the first frame with the form on a desktop, on Lighthouse's phone profile and on a
// phone with LTE, of a first and of a repeat visit, and for the calculator on the phone the time
// from a tap on 보스몹 to the frame with its report: a shared link's form tapped as soon as it
// shows, the form typed and tapped two seconds after it shows (both first visits), and a repeat
// visit tapped at once; and the memory of the page's renderer.
// Not a test: it prints tables. The files are served as a static host serves them: compressed
// with brotli, with an ETag and ten minutes of caching. The phone is Lighthouse's mobile profile:
// 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip, the CPU slowed four times, 360 x 740 CSS
// pixels at 3x, touch; LTE is the same phone with 12 Mbit/s both ways and 70 ms. One more repeat
// visit on the phone of the page and of the plain page is traced (Chromium's tracing), and where
// its main thread spent its time up to the first frame is printed. Then Lighthouse's performance
// score of the page and the times it is made of, on its mobile and its desktop preset: a second
// table.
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
    const page = readFileSync(join(folder, 'index.html'), 'utf8');
    const markup = page.replace(/<style>[^]*?<\/style>|<script>[^]*?<\/script>/g, '');
    for (const [path, body] of [['/plain.html', plainPage], ['/markup.html', markup]]) {
        found[path] = { body: brotliCompressSync(body), type: contentTypes['.html'],
            etag: `"${path}"` };
    }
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

// The profiles: a desktop as it is, Lighthouse's phone, and a phone on LTE.
const profiles = {
    desktop: { width: 1350, height: 940, scale: 1, mobile: false, cpu: 1, network: null },
    phone: { width: 360, height: 740, scale: 3, mobile: true, cpu: 4,
        network: { latency: 150, down: 1600000, up: 750000 } },
    lte: { width: 360, height: 740, scale: 3, mobile: true, cpu: 4,
        network: { latency: 70, down: 12000000, up: 12000000 } },
};
// A shared link's texts: the form filled by the page's script, as a friend opens it.
const linkedTexts = ['120', '250', '85.5', '60', '45', '3', '2', '4', '5', '1', '150', '300'];
const sharedLink = `/index.html#fields=${encodeURIComponent(JSON.stringify(linkedTexts))}`;

// The time from a tap on the boss button to the frame with the report.
const tapToReport = () => new Promise((shown) => {
    const result = document.getElementById('result');
    const tapped = performance.now();
    new MutationObserver(() => {
        if (result.open)
            requestAnimationFrame(() => shown(performance.now() - tapped));
    }).observe(result, { attributes: true });
    document.getElementById('pushButton').click();
});

// Run in every document before its own scripts: the time (from the start of the navigation) at
// which the first frame that draws the whole form is drawn. Each animation frame checks, before it
// renders, whether the parser has inserted the twelve inputs and both buttons with their names;
// the first that finds them draws the form, and a message posted from its callback arrives once
// its style, layout and paint are done. Waiting for the driver to ask instead would count the
// round trip and whatever the page does after its first frame; a mutation observer would make the
// page with more elements pay more for being watched.
function watchForTheForm() {
    const formParsed = () => document.querySelectorAll('input').length >= 12 &&
        [...document.querySelectorAll('button')].filter((button) =>
            ['보스몹', '일반몹'].includes(button.textContent.trim())).length === 2;
    window.benchmarkFormFrame = new Promise((drawn) => {
        const frame = () => {
            if (!formParsed()) {
                requestAnimationFrame(frame);
                return;
            }
            const channel = new MessageChannel();
            channel.port1.onmessage = () => drawn(performance.now());
            channel.port2.postMessage(null);
        };
        requestAnimationFrame(frame);
    });
}

// One visit: the bytes that came over the wire (the files' compressed bodies), the page's time (from
// the start of the navigation) at which the first frame with the form was drawn, and for the
// calculator, where tap says when, the time from a tap on its boss button to the frame with the
// report: 'at once' as the form shows, or 'later', the points typed a couple of seconds after.
async function visit(engine, server, path, tap) {
    const before = server.counted.bytes;
    await engine.raw.goto(`${server.url}${path}`, { waitUntil: 'domcontentloaded' });
    const time = await engine.raw.evaluate(() => window.benchmarkFormFrame);
    let report = null;
    if (tap === 'later') {
        await new Promise((resolve) => setTimeout(resolve, 2000));
        // In place of what the field holds: the page keeps the texts of the last visit.
        await engine.raw.evaluate(() => document.getElementById('lineEdit_StatPoint').select());
        await engine.raw.type('#lineEdit_StatPoint', '150');
    }
    if (tap)
        report = await engine.raw.evaluate(tapToReport);
    // Whatever the calculator keeps for the next visit (its service worker's cache) is
    // filled, and counted; the plain page keeps nothing.
    if (tap)
        await engine.raw.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await new Promise((resolve) => setTimeout(resolve, 3000));
    return { bytes: server.counted.bytes - before, time, report };
}

// Where a visit's main thread spends its time up to the first frame with the form, from
// Chromium's trace of it: the renderer's main thread, its events summed by name, the largest
// first. Each event counts whole, with the events inside it: a script that the parser runs is
// in ParseHTML too.
const tracedEvents = ['ParseHTML', 'EvaluateScript', 'v8.compile', 'v8.run', 'FunctionCall',
    'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'ParseAuthorStyleSheet', 'TimerFire',
    'EventDispatch', 'ResourceSendRequest', 'ResourceReceiveResponse'];
function traceSummary(trace, firstFrame) {
    const events = JSON.parse(trace).traceEvents;
    // The page's own navigation, on its renderer's main thread; an SVG image's document starts
    // one of its own, with no address.
    const navigation = events.find((event) => event.name === 'navigationStart' &&
        event.args.data?.documentLoaderURL);
    const main = `${navigation.pid}:${navigation.tid}`;
    const start = navigation.ts;
    const end = start + firstFrame * 1000;
    const totals = {};
    for (const event of events) {
        if (`${event.pid}:${event.tid}` !== main || event.ph !== 'X' ||
            event.ts < start || event.ts > end || !tracedEvents.includes(event.name))
            continue;
        totals[event.name] = (totals[event.name] ?? 0) + (event.dur ?? 0) / 1000;
    }
    return Object.entries(totals).sort(([, a], [, b]) => b - a)
        .map(([name, ms]) => `${name} ${ms.toFixed(1)} ms`).join(', ');
}

// A first and a repeat visit in a new browser of the profile; taps as visit() takes them. With
// trace, the repeat visit is traced into the file trace.path, to open in Chromium's DevTools, and
// the summary kept in trace.summary.
async function measure(server, profile, path, [firstTap, repeatTap] = [null, null], trace = null) {
    const { width, height, scale, mobile, cpu, network } = profiles[profile];
    const engine = await openEngine('chromium', { width, height, mobile, hasTouch: mobile });
    try {
        const session = await engine.raw.createCDPSession();
        await session.send('Network.enable');
        await session.send('Emulation.setDeviceMetricsOverride',
            { width, height, deviceScaleFactor: scale, mobile });
        await session.send('Emulation.setCPUThrottlingRate', { rate: cpu });
        if (network) {
            await session.send('Network.emulateNetworkConditions', { offline: false,
                latency: network.latency, downloadThroughput: network.down / 8,
                uploadThroughput: network.up / 8 });
        }
        await engine.raw.evaluateOnNewDocument(watchForTheForm);
        const first = await visit(engine, server, path, firstTap);
        const memory = rendererMemory(engine.raw.browser().process().pid);
        if (trace)
            await engine.raw.tracing.start({ path: trace.path, categories: ['devtools.timeline',
                'v8', 'blink', 'blink.user_timing'] });
        const repeat = await visit(engine, server, repeatTap ? '/index.html' : path, repeatTap);
        if (trace)
            trace.summary = traceSummary(Buffer.from(await engine.raw.tracing.stop()).toString(),
                repeat.time);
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

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve(files());
try {
    // Five rounds, the pages one after the other in each; the medians are shown, and for the
    // first frames the range, since a visit's times vary by a third from one browser to the next.
    const rounds = 5;
    const runs = {};
    const record = (name, result) => (runs[name] ??= []).push(result);
    const traces = { page: { path: join(folder, 'benchmark-trace-page.json') },
        plain: { path: join(folder, 'benchmark-trace-plain.json') } };
    for (let round = 0; round < rounds; round++) {
        record('phone later', await measure(server, 'phone', '/index.html', ['later', 'at once']));
        if (round === 0) {
            await measure(server, 'phone', '/index.html', [null, null], traces.page);
            await measure(server, 'phone', '/plain.html', [null, null], traces.plain);
        }
        record('phone link', await measure(server, 'phone', sharedLink, ['at once', null]));
        for (const profile of ['desktop', 'lte'])
            record(profile, await measure(server, profile, '/index.html'));
        for (const profile of ['desktop', 'phone', 'lte']) {
            record(`markup ${profile}`, await measure(server, profile, '/markup.html'));
            record(`plain ${profile}`, await measure(server, profile, '/plain.html'));
        }
    }
    const of = (name, read) => median(runs[name].map(read));
    const figure = (ms) => (ms / 1000).toFixed(3);
    const seconds = (ms) => `${figure(ms)} s`;
    const frameRow = (what, name, kind) => {
        const read = (run) => run[kind].time;
        const profile = name.split(' ')[0];
        const [markup, plain] = [`markup ${profile}`, `plain ${profile}`];
        const withRange = (runName) => {
            const times = runs[runName].map(read);
            return `${seconds(median(times))} (${figure(Math.min(...times))}–${
                figure(Math.max(...times))})`;
        };
        const ratio = (runName) => `${(of(runName, read) / of(plain, read)).toFixed(2)}×`;
        const cells = [withRange(name), withRange(markup), withRange(plain), ratio(name),
            ratio(markup)];
        console.log(`| ${what} | ${cells.join(' | ')} |`);
    };
    console.log(`| median of ${rounds} (range) | this page | its markup alone | a plain HTML ` +
        'page with the same 12 inputs and 2 buttons | ratio of the page | ratio of its markup |');
    console.log('|---|---:|---:|---:|---:|---:|');
    const bytes = (name) => of(name, (run) => run.first.bytes).toLocaleString('en');
    console.log(`| bytes on the wire, phone, first visit | ${bytes('phone later')} | ${
        bytes('markup phone')} | ${bytes('plain phone')} | | |`);
    for (const [what, name] of [['desktop', 'desktop'], ['phone', 'phone later'], ['LTE', 'lte']]) {
        frameRow(`first frame, ${what}, first visit`, name, 'first');
        frameRow(`first frame, ${what}, repeat visit`, name, 'repeat');
    }
    const tapRow = (what, name, kind) => console.log(`| ${what} | ${seconds(of(name,
        (run) => run[kind].report))} | | | | |`);
    tapRow('tap to report, phone, first visit, a shared link tapped at once', 'phone link',
        'first');
    tapRow('tap to report, phone, first visit, typed and tapped 2 s later', 'phone later',
        'first');
    tapRow('tap to report, phone, repeat visit, tapped at once', 'phone later', 'repeat');
    console.log(`| renderer memory (RSS), phone | ${Math.round(of('phone later',
        (run) => run.memory))} MB | ${Math.round(of('markup phone', (run) => run.memory))} MB | ${
        Math.round(of('plain phone', (run) => run.memory))} MB | | |`);
    console.log('Where the repeat visit on the phone spends its main thread up to the first frame ' +
        `(one traced visit each, in ${traces.page.path} and ${traces.plain.path}):`);
    console.log(`- this page: ${traces.page.summary}`);
    console.log(`- the plain page: ${traces.plain.summary}`);

    const lighthouseScores = await lighthousePerformance(`${server.url}/index.html`);
    const scored = (what, value) => console.log(
        `| ${what} | ${value(lighthouseScores.mobile)} | ${value(lighthouseScores.desktop)} |`);
    console.log('');
    console.log(`| Lighthouse ${lighthouseScores.version} performance, median of 3 | mobile | desktop |`);
    console.log('|---|---:|---:|');
    scored('score', (m) => Math.round(m.score));
    scored('first contentful paint', (m) => `${(m.fcp / 1000).toFixed(2)} s`);
    scored('largest contentful paint', (m) => `${(m.lcp / 1000).toFixed(2)} s`);
    scored('total blocking time', (m) => `${Math.round(m.tbt)} ms`);
} finally {
    server.close();
}
