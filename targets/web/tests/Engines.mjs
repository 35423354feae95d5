// The three browser engines the page is tested in, behind one small interface: Debian's Chromium
// (DevTools protocol) and Firefox ESR (WebDriver BiDi) through puppeteer-core, and WebKitGTK, the
// engine of Safari, through its W3C WebDriver server with selenium-webdriver. Each starts in a new,
// empty profile that is removed on close, with its background connections switched off: this
// machine reaches nothing but 127.0.0.1. What an engine cannot emulate is told by `supports`, so
// that a test can skip that part for it with a note.
//
//   const engine = await openEngine('webkit', { width: 800, height: 600 });
//   await engine.goto(url);                       // and reload()
//   await engine.type('#field', '-1.5', { replace: true });   // real keys: input events fire
//   await engine.press('Enter');                  // also 'Tab', 'Shift+Tab', 'Escape', ...
//   await engine.focused();                       // the id of document.activeElement
//   await engine.text('#report');                 // innerText; attribute(selector, name)
//   await engine.evaluate((a, b) => a + b, 1, 2); // or an expression; promises are awaited
//   await engine.waitFor(() => ready, 'what is awaited', timeoutMs);
//   await engine.consoleMessages();               // console.log's lines so far
//   await engine.setViewport(360, 740, { mobile: true, hasTouch: true });
//   await engine.screenshot(path); await engine.close();
// Only where supports says so: accessibilitySnapshot(), setOffline(on), throttle({ latencyMs,
// downloadBytesPerSecond, uploadBytesPerSecond, cpuSlowdown }). engine.raw is the client's own
// object (puppeteer's Page, selenium's WebDriver); engine.version and engine.startMs tell the
// browser's version and how long it took to start.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, By, Key } from 'selenium-webdriver';

export { serveFolder } from './ServeFolder.mjs';

export const engines = ['chromium', 'firefox', 'webkit'];

const firefoxBinary = '/usr/bin/firefox-esr';
const webkitDriverBinary = '/usr/bin/WebKitWebDriver';
const miniBrowserBinary = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Sandboxes need user namespaces that a root process cannot use; only then are they switched off.
const runsAsRoot = process.getuid() === 0;

// Opens one page of the named engine at the given viewport size (CSS px). mobile and hasTouch ask
// for a phone: a coarse pointer, touch events and the viewport meta tag honoured.
export async function openEngine(name, { width = 800, height = 600, mobile = false,
    hasTouch = false } = {}) {
    const started = Date.now();
    const engine = name === 'webkit' ? await openWebKit() : await openPuppeteer(name);
    await engine.setViewport(width, height, { mobile, hasTouch });
    engine.startMs = Date.now() - started;
    return engine;
}

// Polls the function or expression in the page until it gives a truthy value, which it returns;
// fails after timeoutMs with what was awaited.
async function waitFor(engine, fnOrExpression, what, timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
        const value = await engine.evaluate(fnOrExpression);
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Error(`${engine.name}: timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// "Shift+Tab" -> { modifiers: ['Shift'], key: 'Tab' }
function parseChord(chord) {
    const parts = chord.split('+');
    return { modifiers: parts.slice(0, -1), key: parts[parts.length - 1] };
}

// What every engine's object has in common, built on its own few primitives.
function withCommonMethods(engine) {
    return Object.assign(engine, {
        waitFor: (fnOrExpression, what, timeoutMs = 20000) =>
            waitFor(engine, fnOrExpression, what, timeoutMs),
        // The id of the element that has the focus, '' for none or the body.
        focused: () => engine.evaluate(() => document.activeElement?.id ?? ''),
        // The text as rendered (innerText: lines as the eye sees them, hidden parts left out).
        text: (selector) => engine.evaluate((s) => document.querySelector(s).innerText, selector),
        attribute: (selector, attribute) => engine.evaluate(
            (s, a) => document.querySelector(s).getAttribute(a), selector, attribute),
    });
}

// Firefox's own connections that puppeteer's profile leaves on: remote settings, region and
// connectivity checks, DNS over HTTPS, prefetching, add-on and plugin updates, telemetry.
const firefoxQuietPrefs = {
    'app.update.auto': false,
    'browser.region.network.url': '',
    'browser.region.update.enabled': false,
    'browser.topsites.contile.enabled': false,
    'extensions.getAddons.cache.enabled': false,
    'extensions.systemAddon.update.enabled': false,
    'extensions.update.enabled': false,
    'media.gmp-manager.url': '',
    'network.captive-portal-service.enabled': false,
    'network.connectivity-service.enabled': false,
    'network.dns.disablePrefetch': true,
    'network.prefetch-next': false,
    'network.trr.mode': 5,
    'services.settings.server': 'http://127.0.0.1:9/',
    'toolkit.telemetry.enabled': false,
    'toolkit.telemetry.server': '',
};

function findOnPath(program) {
    for (const folder of (process.env.PATH ?? '').split(delimiter)) {
        const path = join(folder, program);
        try {
            accessSync(path, constants.X_OK);
            return path;
        } catch {
            // not in this folder
        }
    }
    throw new Error(`${program} is not on the PATH`);
}

async function openPuppeteer(name) {
    const chromium = name === 'chromium';
    if (!chromium && name !== 'firefox')
        throw new Error(`unknown engine ${name}; known: ${engines.join(', ')}`);
    // puppeteer makes a temporary profile for each launch and removes it on close; for Chromium its
    // default flags already switch off background networking, component updates and sync.
    const browser = await puppeteer.launch(chromium ? {
        executablePath: findOnPath('chromium'),
        headless: true,
        pipe: true,
        args: ['--disable-quic', '--disable-gpu', ...(runsAsRoot ? ['--no-sandbox'] : [])],
    } : {
        browser: 'firefox',
        executablePath: firefoxBinary,
        headless: true,
        extraPrefsFirefox: firefoxQuietPrefs,
    });
    const page = (await browser.pages())[0] ?? await browser.newPage();
    const consoleMessages = [];
    page.on('console', (message) => {
        if (message.type() === 'log')
            consoleMessages.push(message.text());
    });
    const pressChord = async (chord) => {
        const { modifiers, key } = parseChord(chord);
        for (const modifier of modifiers)
            await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        for (const modifier of modifiers.reverse())
            await page.keyboard.up(modifier);
    };
    return withCommonMethods({
        name,
        version: await browser.version(),
        supports: {
            // Firefox's BiDi has no touch emulation: its pointer stays fine.
            touch: chromium,
            narrowViewport: true,
            // Firefox's BiDi key presses reach a focused button (keydown, keypress, keyup) but do
            // not click it, as Enter or Space of a person's keyboard does; Enter in a field still
            // submits its form.
            keyActivatesButtons: chromium,
            consoleDuringLoad: true,
            offline: true,
            throttling: chromium,
            accessibility: chromium,
        },
        goto: async (url) => { await page.goto(url, { waitUntil: 'load' }); },
        reload: async () => { await page.reload({ waitUntil: 'load' }); },
        evaluate: (fnOrExpression, ...args) => page.evaluate(fnOrExpression, ...args),
        click: (selector) => page.click(selector),
        // Types the text key by key into the element, after its content when replace is false,
        // instead of it (all selected first) when true.
        type: async (selector, text, { replace = false } = {}) => {
            await page.focus(selector);
            await page.evaluate((s, whole) => {
                const element = document.querySelector(s);
                if (whole)
                    element.select();
                else
                    element.setSelectionRange(element.value.length, element.value.length);
            }, selector, replace);
            if (replace && text === '')
                await page.keyboard.press('Backspace');
            await page.keyboard.type(text);
        },
        press: pressChord,
        // Firefox's BiDi takes the viewport alone: puppeteer's setViewport also overrides the
        // screen's orientation, a command that Firefox ESR 140 (Debian 12's point release) does
        // not know, and Firefox has no touch or mobile emulation to go with it anyway.
        setViewport: (width, height, { mobile = false, hasTouch = false } = {}) => chromium
            ? page.setViewport({ width, height, isMobile: mobile, hasTouch })
            : page.mainFrame().browsingContext.setViewport({ viewport: { width, height } }),
        consoleMessages: async () => [...consoleMessages],
        screenshot: async (path) => { await page.screenshot({ path }); },
        // Chromium's accessibility tree as assistive technology gets it.
        accessibilitySnapshot: () => page.accessibility.snapshot({ interestingOnly: false }),
        setOffline: (offline) => page.setOfflineMode(offline),
        // A slower network and CPU, for a phone's load times.
        throttle: async ({ latencyMs, downloadBytesPerSecond, uploadBytesPerSecond,
            cpuSlowdown }) => {
            await page.emulateNetworkConditions({ latency: latencyMs,
                download: downloadBytesPerSecond, upload: uploadBytesPerSecond });
            await page.emulateCPUThrottling(cpuSlowdown);
        },
        // For what this interface leaves out: puppeteer's Page.
        raw: page,
        close: () => browser.close(),
    });
}

// A free TCP port on 127.0.0.1 for WebKitWebDriver, which takes its port on the command line.
async function freePort() {
    const server = createServer();
    await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
    const { port } = server.address();
    await new Promise((closed) => server.close(closed));
    return port;
}

// WebKitGTK has no headless mode: it draws into a virtual X display of its own (Xvfb), which
// writes the display number it picked to the given descriptor.
async function startXvfb() {
    const xvfb = spawn('Xvfb',
        ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let stderr = '';
    xvfb.stderr.on('data', (chunk) => { stderr += chunk; });
    const display = await new Promise((resolve, reject) => {
        let number = '';
        xvfb.stdio[3].on('data', (chunk) => {
            number += chunk;
            if (number.includes('\n'))
                resolve(`:${number.trim()}`);
        });
        xvfb.on('exit', (code) => reject(new Error(`Xvfb exited (${code}): ${stderr}`)));
        xvfb.on('error', reject);
    });
    return { display, process: xvfb };
}

function isAnswering(url) {
    return new Promise((resolve) => {
        get(url, (response) => { response.resume(); resolve(response.statusCode === 200); })
            .on('error', () => resolve(false));
    });
}

async function stopProcess(child) {
    if (child.exitCode !== null || child.signalCode !== null)
        return;
    const exited = new Promise((resolve) => child.on('exit', resolve));
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
}

// The key names of puppeteer's keyboard that the tests use, as WebDriver's key codes.
const webDriverKeys = {
    Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE,
    Delete: Key.DELETE, Home: Key.HOME, End: Key.END, ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
    Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT,
};

function webDriverKey(name) {
    const key = webDriverKeys[name] ?? (name.length === 1 ? name : undefined);
    if (key === undefined)
        throw new Error(`webkit: no WebDriver key for ${name}`);
    return key;
}

// WebDriver classic has no console events and no script that runs before the page's own: the
// page's console.log is wrapped after each load, and what it logged is collected from there.
function hookConsole() {
    if (window.__loggedMessages)
        return;
    window.__loggedMessages = [];
    const log = console.log;
    console.log = function (...values) {
        window.__loggedMessages.push(values.map(String).join(' '));
        return log.apply(this, values);
    };
}

async function openWebKit() {
    const profile = mkdtempSync(join(tmpdir(), 'statcalc-webkit-'));
    const xvfb = await startXvfb();
    const port = await freePort();
    // The profile's folders are where WebKitGTK keeps its caches, storage and service workers.
    const env = { ...process.env, DISPLAY: xvfb.display, XDG_CACHE_HOME: join(profile, 'cache'),
        XDG_DATA_HOME: join(profile, 'data'), XDG_CONFIG_HOME: join(profile, 'config'),
        // No accessibility bus to wait for under Xvfb, and no shader cache that its web process
        // may still be writing while the profile is removed.
        NO_AT_BRIDGE: '1', MESA_SHADER_CACHE_DISABLE: 'true' };
    if (runsAsRoot)
        env.WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS = '1';
    delete env.WAYLAND_DISPLAY;
    const server = spawn(webkitDriverBinary, [`--port=${port}`],
        { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    server.stdout.on('data', (chunk) => { output += chunk; });
    server.stderr.on('data', (chunk) => { output += chunk; });
    const serverUrl = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + 20000;
    while (!(await isAnswering(`${serverUrl}/status`))) {
        if (server.exitCode !== null || Date.now() > deadline) {
            await stopProcess(server);
            await stopProcess(xvfb.process);
            rmSync(profile, { recursive: true, force: true });
            throw new Error(`WebKitWebDriver did not start: ${output}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const driver = await new Builder().usingServer(serverUrl).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: miniBrowserBinary, args: ['--automation'] },
    }).build();
    const capabilities = await driver.getCapabilities();
    const consoleMessages = [];
    const collectConsole = async () => {
        const logged = await driver.executeScript(
            'return window.__loggedMessages ? window.__loggedMessages.splice(0) : []');
        consoleMessages.push(...logged);
    };
    const afterLoad = async () => { await driver.executeScript(hookConsole); };
    const evaluate = async (fnOrExpression, ...args) => {
        const body = typeof fnOrExpression === 'function'
            ? `return (${fnOrExpression}).apply(null, arguments[0])`
            : `return (0, eval)(${JSON.stringify(fnOrExpression)})`;
        // Run asynchronously so that a promise is awaited as puppeteer does.
        const { value, error } = await driver.executeAsyncScript(`
            const done = arguments[arguments.length - 1];
            new Promise((resolve) => resolve((function () { ${body}; }).apply(null, arguments)))
                .then((value) => done({ value }), (error) => done({ error: String(error) }));`,
        args);
        if (error !== undefined)
            throw new Error(`in the page: ${error}`);
        return value;
    };
    const engine = withCommonMethods({
        name: 'webkit',
        version: `WebKitGTK ${capabilities.get('browserVersion')}`,
        supports: {
            // WebKitGTK emulates neither touch nor a phone's viewport, nor the network's state;
            // MiniBrowser's tool bar keeps its window, and so the page, at least about 450 px wide.
            touch: false,
            narrowViewport: false,
            keyActivatesButtons: true,
            consoleDuringLoad: false,
            offline: false,
            throttling: false,
            accessibility: false,
        },
        goto: async (url) => {
            await collectConsole().catch(() => {});
            await driver.get(url);
            await afterLoad();
        },
        reload: async () => {
            await collectConsole().catch(() => {});
            await driver.navigate().refresh();
            await afterLoad();
        },
        evaluate,
        click: async (selector) => { await driver.findElement(By.css(selector)).click(); },
        type: async (selector, text, { replace = false } = {}) => {
            await evaluate((s, whole) => {
                const element = document.querySelector(s);
                element.focus();
                if (whole)
                    element.select();
                else
                    element.setSelectionRange(element.value.length, element.value.length);
            }, selector, replace);
            // Keys go to the focused element as typed: an element's own sendKeys would first
            // move the caret to the end and so keep what is selected.
            const keys = replace && text === '' ? Key.BACK_SPACE : text;
            await driver.actions().sendKeys(keys).perform();
        },
        press: async (chord) => {
            const { modifiers, key } = parseChord(chord);
            let actions = driver.actions();
            for (const modifier of modifiers)
                actions = actions.keyDown(webDriverKey(modifier));
            actions = actions.sendKeys(webDriverKey(key));
            for (const modifier of modifiers.reverse())
                actions = actions.keyUp(webDriverKey(modifier));
            await actions.perform();
        },
        // The window is the page plus MiniBrowser's tool bar: sized, measured, and sized again by
        // the difference so that the page gets the asked size. The tool bar may still be settling
        // its height when the page is first measured, so the correction is repeated while it
        // brings the page closer, a few times at most.
        setViewport: async (width, height) => {
            const window = driver.manage().window();
            const pageSize = () => evaluate(() => [innerWidth, innerHeight]);
            let rect = { width, height };
            await window.setRect(rect);
            let got = await pageSize();
            for (let attempt = 0; attempt < 5 && (got[0] !== width || got[1] !== height);
                attempt++) {
                rect = { width: rect.width + width - got[0], height: rect.height + height - got[1] };
                await window.setRect(rect);
                await new Promise((resolve) => setTimeout(resolve, 100));
                got = await pageSize();
            }
            if (got[0] !== width || got[1] !== height)
                throw new Error(
                    `webkit: the page cannot be ${width}×${height}, only ${got.join('×')}`);
        },
        consoleMessages: async () => {
            await collectConsole();
            return [...consoleMessages];
        },
        screenshot: async (path) => {
            writeFileSync(path, await driver.takeScreenshot(), 'base64');
        },
        raw: driver,
        close: async () => {
            await driver.quit().catch(() => {});
            await stopProcess(server);
            await stopProcess(xvfb.process);
            rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        },
    });
    return engine;
}
