// Headless Chromium for the browser build's tests, driven over the DevTools protocol through a
// pipe (--remote-debugging-pipe: no port to open, no WebSocket client needed), and a static file
// server for the page on 127.0.0.1 only.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';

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

// Serves the files below root, and nothing outside it, on 127.0.0.1 at a free port; extraFiles
// adds files (path: body) and missingFiles (paths) answer 404 as if they were not there. stop()
// also ends the connections the browser keeps open: the server is gone, as with no network.
export async function serveFolder(folder, extraFiles = {}, missingFiles = []) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const body = extraFiles[path];
        const file = normalize(join(root, path));
        if (missingFiles.includes(path) ||
            (body === undefined && (!file.startsWith(root + sep) || !isFile(file)))) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': contentTypes[extname(path)] ?? 'application/octet-stream',
            'Cache-Control': 'no-store',
        });
        response.end(body ?? readFileSync(file));
    });
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    return {
        url: `http://127.0.0.1:${server.address().port}`,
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

// Starts Debian's headless Chromium in a new, empty profile and opens one page. The sandbox needs
// user namespaces that a root process cannot use; only then is it switched off.
export async function openBrowser() {
    const profile = mkdtempSync(join(tmpdir(), 'statcalc-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--window-size=800,600'];
    if (process.getuid() === 0)
        args.push('--no-sandbox');
    const child = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (chunk) => { stderr += chunk; });
    const exited = new Promise((resolve) => child.on('exit', resolve));

    const pending = new Map();
    const listeners = new Set();
    let nextId = 1;
    let buffer = '';
    child.stdio[4].on('data', (chunk) => {
        buffer += chunk.toString('utf8');
        let end;
        while ((end = buffer.indexOf('\0')) >= 0) {
            const message = JSON.parse(buffer.slice(0, end));
            buffer = buffer.slice(end + 1);
            if (message.id !== undefined) {
                const { resolve, reject } = pending.get(message.id);
                pending.delete(message.id);
                if (message.error)
                    reject(new Error(`${message.error.message} (${JSON.stringify(message.error)})`));
                else
                    resolve(message.result);
            } else {
                for (const listener of listeners)
                    listener(message);
            }
        }
    });
    const send = (method, params = {}, sessionId = undefined) => new Promise((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    });

    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const page = {
        send: (method, params = {}) => send(method, params, sessionId),
        sendToBrowser: send,
        on: (method, handler) => listeners.add((message) => {
            if (message.sessionId === sessionId && message.method === method)
                handler(message.params);
        }),
        // Evaluates an expression in the page and returns its value (awaiting a promise).
        evaluate: async (expression) => {
            const { result, exceptionDetails } = await page.send('Runtime.evaluate',
                { expression, returnByValue: true, awaitPromise: true });
            if (exceptionDetails)
                throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
            return result.value;
        },
        stderr: () => stderr,
        // The browser's process, whose children are its renderers.
        pid: child.pid,
        // Asks the browser to quit and waits until it has, so that the profile can go.
        close: async () => {
            const quitting = send('Browser.close').catch(() => {});
            const timer = setTimeout(() => child.kill('SIGKILL'), 10000);
            await Promise.all([quitting, exited]);
            clearTimeout(timer);
            rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
        },
    };
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    return page;
}

// Polls the expression in the page until it gives a truthy value; fails after timeoutMs.
export async function waitFor(page, expression, what, timeoutMs = 20000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const value = await page.evaluate(expression);
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Error(`timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}
