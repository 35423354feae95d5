// Headless Chromium for the browser build's tests, driven over the DevTools protocol through a
// pipe (--remote-debugging-pipe: no port to open, no WebSocket client needed).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export { serveFolder } from './ServeFolder.mjs';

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
