// The browser engines the page is tested in, behind one small interface: Debian's Chromium
// (DevTools protocol) and Firefox ESR (WebDriver BiDi) through puppeteer-core, and WebKit, the
// engine of Safari, through its W3C WebDriver servers with selenium-webdriver: WebKitGTK with a
// mouse ('webkit'), and WPE WebKit as a phone's ('webkit-phone': a touch screen of a fixed size,
// a headless Weston's output). Each starts in a new, empty profile that is removed on close, with
// its background connections switched off: this machine reaches nothing but 127.0.0.1. What an
// engine cannot emulate is told by `supports` (also as engineSupports[name], before it starts),
// so that a test can skip that part for it with a note.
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
// Only where supports says so: tap(selector) (touch), accessibilitySnapshot(), setOffline(on),
// throttle({ latencyMs, downloadBytesPerSecond, uploadBytesPerSecond, cpuSlowdown }); where it
// says resizing is false, setViewport only confirms the size the engine was opened with. engine.raw
// is the client's own object (puppeteer's Page, selenium's WebDriver); engine.version and
// engine.startMs tell the browser's version and how long it took to start.
import { spawn } from 'node:child_process';
import { accessSync, chmodSync, constants, existsSync, mkdirSync, mkdtempSync, readdirSync,
    readFileSync, rmSync, writeFileSync } from 'node:fs';
import { get } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, By, Key } from 'selenium-webdriver';

export { serveFolder } from './ServeFolder.mjs';

export const engines = ['chromium', 'firefox', 'webkit', 'webkit-phone'];

// What each engine emulates. touch: a coarse pointer and taps; narrowViewport: a page narrower
// than 480 px; resizing: setViewport changes the page's size; mouse: a fine pointer, for the
// window's layout; keyActivatesButtons: Enter and Space click a focused button as a keyboard's
// do; consoleDuringLoad: console lines logged before the load ends are seen; offline, throttling:
// the network's state and speed; accessibility: the tree that assistive technology gets.
export const engineSupports = {
    chromium: { touch: true, narrowViewport: true, resizing: true, mouse: true,
        keyActivatesButtons: true, consoleDuringLoad: true, offline: true, throttling: true,
        accessibility: true },
    // Firefox's BiDi has no touch emulation: its pointer stays fine. Its key presses reach a
    // focused button (keydown, keypress, keyup) but do not click it, as Enter or Space of a
    // person's keyboard does; Enter in a field still submits its form.
    firefox: { touch: false, narrowViewport: true, resizing: true, mouse: true,
        keyActivatesButtons: false, consoleDuringLoad: true, offline: true, throttling: false,
        accessibility: false },
    // WebKitGTK emulates neither touch nor a phone's viewport, nor the network's state;
    // MiniBrowser's tool bar keeps its window, and so the page, at least about 450 px wide.
    webkit: { touch: false, narrowViewport: false, resizing: true, mouse: true,
        keyActivatesButtons: true, consoleDuringLoad: false, offline: false, throttling: false,
        accessibility: false },
    // WPE always reports a touch screen (a coarse pointer, no hover); WebDriver's taps reach it
    // as mouse events. Its page is the size of Weston's output, which is set when Weston starts.
    'webkit-phone': { touch: true, narrowViewport: true, resizing: false, mouse: false,
        keyActivatesButtons: true, consoleDuringLoad: false, offline: false, throttling: false,
        accessibility: false },
};

const firefoxBinary = '/usr/bin/firefox-esr';
const webkitDriverBinary = '/usr/bin/WebKitWebDriver';
const miniBrowserBinary = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const wpeDriverBinary = '/usr/bin/WPEWebDriver';
const cogBinary = '/usr/bin/cog';

// Sandboxes need user namespaces that a root process cannot use; only then are they switched off.
const runsAsRoot = process.getuid() === 0;

// Opens one page of the named engine at the given viewport size (CSS px). mobile and hasTouch ask
// for a phone: a coarse pointer, touch events and the viewport meta tag honoured.
export async function openEngine(name, { width = 800, height = 600, mobile = false,
    hasTouch = false } = {}) {
    const started = Date.now();
    const engine = name === 'webkit' ? await openWebKit()
        : name === 'webkit-phone' ? await openWebKitPhone(width, height)
            : await openPuppeteer(name);
    await engine.setViewport(width, height, { mobile, hasTouch });
    engine.startMs = Date.now() - started;
    return engine;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// How long a wait for an event (a page's state, a socket, a server that answers) goes on before it
// counts as a hang: five minutes, far more than a busy machine needs, for a wait ends as soon as
// its event comes and its limit only catches what never comes.
export const waitLimitMs = 300000;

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
        await pause(50);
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
        waitFor: (fnOrExpression, what, timeoutMs = waitLimitMs) =>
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
        supports: engineSupports[name],
        goto: async (url) => { await page.goto(url, { waitUntil: 'load' }); },
        reload: async () => { await page.reload({ waitUntil: 'load' }); },
        evaluate: (fnOrExpression, ...args) => page.evaluate(fnOrExpression, ...args),
        click: (selector) => page.click(selector),
        tap: (selector) => page.tap(selector),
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

// A free TCP port on 127.0.0.1 for WebKit's WebDriver servers, which take it on the command line.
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
    const xvfb = spawnTied('Xvfb',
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

// How long a process asked to end (SIGTERM) has before it is killed.
const endGraceMs = 5000;
async function stopProcess(child) {
    if (child.exitCode !== null || child.signalCode !== null)
        return;
    const exited = new Promise((resolve) => child.on('exit', resolve));
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), endGraceMs);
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

// A helper process that ends with this one even when this one is killed (a test's timeout): the
// kernel sends it SIGKILL when its parent dies. WPEWebDriver's browser is started so too, for
// cog outlives its driver, and its Weston, and then spins.
const setprivBinary = '/usr/bin/setpriv';
const tiedToParent = ['--pdeathsig', 'KILL', '--'];

function spawnTied(program, args, options) {
    return spawn(setprivBinary, [...tiedToParent, program, ...args], options);
}

function collectOutput(child) {
    const collected = { text: '' };
    child.stdout?.on('data', (chunk) => { collected.text += chunk; });
    child.stderr?.on('data', (chunk) => { collected.text += chunk; });
    return collected;
}

// WPE draws into a Wayland compositor: a headless Weston of its own whose one output is the
// phone's screen (drawn by pixman, no GPU; the full-screen shell, which shows the one surface; no
// input devices, so that nothing but WebDriver moves the pointer). Its socket is in a runtime
// folder of its own, which Wayland wants its user's alone. It never goes idle (by default after
// 300 s without input), so that a long check is drawn to the end. Its scale stays 1: at 2,
// WPE 2.38 takes the output's scale only some time after the page's first frame (the page reads
// a devicePixelRatio of 1 or 2 by chance), and at 3 its clicks miss their elements.
async function startWeston(profile, width, height) {
    const runtime = join(profile, 'runtime');
    try {
        mkdirSync(runtime, { mode: 0o700 });
        chmodSync(runtime, 0o700);
    } catch (error) {
        throw new Error(`no runtime folder (XDG_RUNTIME_DIR) at ${runtime}: ${error.message}`);
    }
    const socket = 'wayland-0';
    const weston = spawnTied('weston', ['--backend=headless-backend.so',
        '--shell=fullscreen-shell.so', '--use-pixman', `--width=${width}`, `--height=${height}`,
        `--socket=${socket}`, '--idle-time=0', '--no-config'],
    { env: { ...process.env, XDG_RUNTIME_DIR: runtime }, stdio: ['ignore', 'pipe', 'pipe'] });
    const output = collectOutput(weston);
    // Weston makes its socket before it loads its shell, but answers no client before it has.
    const deadline = Date.now() + waitLimitMs;
    while (!existsSync(join(runtime, socket))) {
        const stopped = weston.exitCode !== null || weston.signalCode !== null;
        if (stopped || Date.now() > deadline) {
            await stopProcess(weston);
            throw new Error(`${stopped ? 'it stopped' : 'no socket'}: ${output.text}`);
        }
        await pause(50);
    }
    return { process: weston, env: { XDG_RUNTIME_DIR: runtime, WAYLAND_DISPLAY: socket } };
}

// The processes that still run with the profile folder: each of WebKit's has its folders in its
// environment. A web or network process may outlive its driver, still writing its caches into the
// folder, which cannot be removed under it.
function processesOf(profile) {
    const marker = `XDG_CACHE_HOME=${join(profile, 'cache')}\0`;
    return readdirSync('/proc').filter((entry) => /^[0-9]+$/.test(entry)).filter((pid) => {
        try {
            return readFileSync(`/proc/${pid}/environ`, 'latin1').includes(marker);
        } catch {
            return false;
        }
    }).map(Number);
}

// Ends the processes that still run with the profile folder, as stopProcess ends one, and waits
// until they are gone; a process that has ended has no environment left.
async function endProcessesOf(profile) {
    const signal = (name) => {
        for (const pid of processesOf(profile)) {
            try {
                process.kill(pid, name);
            } catch {
                // gone meanwhile
            }
        }
    };
    signal('SIGTERM');
    const started = Date.now();
    while (processesOf(profile).length > 0) {
        if (Date.now() - started > waitLimitMs)
            throw new Error(`WebKit's processes did not end: ${processesOf(profile).join(' ')}`);
        if (Date.now() - started > endGraceMs)
            signal('SIGKILL');
        await pause(50);
    }
}

// Starts one of WebKit's WebDriver servers on a free port and opens a session of the browser the
// capabilities name, drawing into the display whose variables displayEnv holds and keeping its
// data in the profile folder; returns the engine's object over it, all but setViewport. Closing
// it (or a session that cannot start) also stops the display and removes the profile.
async function openWebDriver({ name, label, driverBinary, capabilities, displayEnv, display,
    profile }) {
    const port = await freePort();
    // The profile's folders are where WebKit keeps its caches, storage and service workers.
    const env = { ...process.env, XDG_CACHE_HOME: join(profile, 'cache'),
        XDG_DATA_HOME: join(profile, 'data'), XDG_CONFIG_HOME: join(profile, 'config'),
        // No accessibility bus to wait for, and no shader cache that its web process may still
        // be writing while the profile is removed.
        NO_AT_BRIDGE: '1', MESA_SHADER_CACHE_DISABLE: 'true', ...displayEnv };
    if (runsAsRoot)
        env.WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS = '1';
    // The browser draws into its own display alone, never into the desktop's.
    for (const variable of ['DISPLAY', 'WAYLAND_DISPLAY']) {
        if (!(variable in displayEnv))
            delete env[variable];
    }
    const server = spawnTied(driverBinary, [`--port=${port}`],
        { env, stdio: ['ignore', 'pipe', 'pipe'] });
    const output = collectOutput(server);
    const stopAll = async () => {
        await stopProcess(server);
        await stopProcess(display);
        await endProcessesOf(profile);
        rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    };
    const serverUrl = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + waitLimitMs;
    while (!(await isAnswering(`${serverUrl}/status`))) {
        if (server.exitCode !== null || Date.now() > deadline) {
            await stopAll();
            throw new Error(`${driverBinary} did not start: ${output.text}`);
        }
        await pause(50);
    }
    let driver;
    try {
        driver = await new Builder().usingServer(serverUrl).withCapabilities(capabilities).build();
    } catch (error) {
        await stopAll();
        throw new Error(`${name}: the browser did not start: ${error.message}\n${output.text}`);
    }
    const browserVersion = (await driver.getCapabilities()).get('browserVersion');
    const consoleMessages = [];
    const collectConsole = async () => {
        const logged = await driver.executeScript(
            'return window.__loggedMessages ? window.__loggedMessages.splice(0) : []');
        consoleMessages.push(...logged);
    };
    const afterLoad = async () => { await driver.executeScript(hookConsole); };
    const evaluate = async (fnOrExpression, ...args) => {
        // An expression (or a script of one expression statement, as axe-core's) goes into the
        // driver's own script, which the page's Content-Security-Policy does not govern: an
        // eval in the page would be refused.
        const body = typeof fnOrExpression === 'function'
            ? `return (${fnOrExpression}).apply(null, arguments[0])`
            : `return (${fnOrExpression.trim().replace(/;$/, '')}\n)`;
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
    return withCommonMethods({
        name,
        version: `${label} ${browserVersion}`,
        supports: engineSupports[name],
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
            await stopAll();
        },
    });
}

async function openWebKit() {
    const profile = mkdtempSync(join(tmpdir(), 'statcalc-webkit-'));
    const xvfb = await startXvfb();
    const engine = await openWebDriver({ name: 'webkit', label: 'WebKitGTK',
        driverBinary: webkitDriverBinary,
        capabilities: { browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: miniBrowserBinary, args: ['--automation'] } },
        displayEnv: { DISPLAY: xvfb.display }, display: xvfb.process, profile });
    const driver = engine.raw;
    // The window is the page plus MiniBrowser's tool bar: sized, measured, and sized again by
    // the difference so that the page gets the asked size. The tool bar may still be settling
    // its height when the page is first measured, so the correction is repeated while it
    // brings the page closer, a few times at most.
    engine.setViewport = async (width, height) => {
        const window = driver.manage().window();
        const pageSize = () => engine.evaluate(() => [innerWidth, innerHeight]);
        let rect = { width, height };
        await window.setRect(rect);
        let got = await pageSize();
        for (let attempt = 0; attempt < 5 && (got[0] !== width || got[1] !== height);
            attempt++) {
            rect = { width: rect.width + width - got[0], height: rect.height + height - got[1] };
            await window.setRect(rect);
            await pause(100);
            got = await pageSize();
        }
        if (got[0] !== width || got[1] !== height)
            throw new Error(
                `webkit: the page cannot be ${width}×${height}, only ${got.join('×')}`);
    };
    return engine;
}

// WPE WebKit as a phone: cog, WPE's own small browser, on a headless Weston of the phone's size.
async function openWebKitPhone(width, height) {
    let profile;
    let weston;
    try {
        profile = mkdtempSync(join(tmpdir(), 'statcalc-webkit-phone-'));
        weston = await startWeston(profile, width, height);
    } catch (error) {
        if (profile)
            rmSync(profile, { recursive: true, force: true });
        throw new Error(`webkit-phone: Weston cannot start: ${error.message}`);
    }
    const engine = await openWebDriver({ name: 'webkit-phone', label: 'WPE WebKit',
        driverBinary: wpeDriverBinary,
        capabilities: { browserName: 'cog',
            'wpe:browserOptions': { binary: setprivBinary,
                args: [...tiedToParent, cogBinary, '--automation', '--platform=wl'] } },
        // cog's view takes its size from these, not from the output it fills.
        displayEnv: { ...weston.env, COG_PLATFORM_WL_VIEW_WIDTH: String(width),
            COG_PLATFORM_WL_VIEW_HEIGHT: String(height) },
        display: weston.process, profile });
    // WebDriver's touch actions reach WPE 2.38 as mouse events: a tap is the element's click.
    engine.tap = engine.click;
    engine.setViewport = async (askedWidth, askedHeight) => {
        const got = await engine.evaluate(() => [innerWidth, innerHeight]);
        if (askedWidth !== width || askedHeight !== height || got[0] !== width ||
            got[1] !== height) {
            throw new Error(`webkit-phone: the page is ${got.join('×')}, the size of Weston's ` +
                `output, which is set when it starts; asked for ${askedWidth}×${askedHeight}`);
        }
    };
    return engine;
}
