// Uses the page as a person would, in headless Chromium, and checks what the page promises: every
// case of the table typed into the form field by field, its button clicked, the result's text equal
// to the desktop program's report and the search's debug lines in the console; the keyboard's
// order and the accessible names; the window's layout with a mouse and the phone layouts; the
// JavaScript-only core, the page opened from a file, a core that does not arrive; a repeat visit
// without a network, and a release replaced by a newer one on a host that lets browsers cache.
//   node PageTest.mjs <build-web folder> <cases.json>
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openChromium, serveFolder } from './Browser.mjs';

const [folder, casesFile] = process.argv.slice(2);
const cases = JSON.parse(readFileSync(casesFile, 'utf8'));
const fieldSuffixes = ['Dmg', 'Boss', 'Def', 'Cri', 'CDmg', 'HCri', 'HCDmg', 'HDef', 'HDmg',
    'HBoss', 'StatPoint', 'TDef'];
const fieldIds = fieldSuffixes.map((suffix) => `lineEdit_${suffix}`);
const levelSuffixes = ['HCri', 'HCDmg', 'HDef', 'HDmg', 'HBoss'];
const focusOrder = ['pushButton', ...fieldIds, 'pushButton_normal'];
// The window's geometry of each widget (x, y, width, height on its central widget) and the
// desktop's accessible name and description of each field.
const geometry = {
    pushButton: [180, 250, 91, 111], label_2: [20, 20, 56, 12], lineEdit_Dmg: [20, 40, 71, 20],
    lineEdit_Boss: [110, 40, 71, 20], label_4: [110, 20, 71, 16], lineEdit_Def: [200, 40, 71, 20],
    label_6: [110, 70, 71, 16], lineEdit_Cri: [20, 90, 71, 20], label_8: [20, 70, 71, 16],
    lineEdit_CDmg: [110, 90, 71, 20], label_10: [200, 20, 91, 16], label_11: [30, 140, 71, 16],
    lineEdit_HCri: [110, 140, 31, 20], lineEdit_HCDmg: [110, 170, 31, 20],
    label_12: [30, 170, 71, 16], lineEdit_HDef: [110, 200, 31, 20], label_13: [30, 200, 71, 16],
    lineEdit_HDmg: [110, 230, 31, 20], label_14: [30, 230, 71, 16],
    lineEdit_HBoss: [110, 260, 31, 20], label_15: [30, 260, 71, 16], label_16: [30, 340, 71, 16],
    lineEdit_StatPoint: [110, 290, 31, 20], lineEdit_TDef: [100, 340, 51, 20],
    label_17: [30, 290, 31, 20], pushButton_normal: [180, 140, 91, 101],
};
const current = '현재 수치, 퍼센트 단위';
const levels = '이미 올린 레벨 수';
const accessible = [
    ['데미지 (현재 %)', current], ['보스 데미지 (현재 %)', current], ['방어율 무시 (현재 %)', current],
    ['크리티컬발동 (현재 %)', current], ['크리 데미지 (현재 %)', current],
    ['크리티컬발동 레벨', levels], ['크리 데미지 레벨', levels], ['방어율 무시 레벨', levels],
    ['데미지 레벨', levels], ['보스데미지 레벨', levels], ['Point', '투자할 스탯 포인트'],
    ['몹 방어율 (%)', '몬스터의 방어율, 퍼센트 단위'],
];
const downloadMessage = '계산기를 내려받지 못했습니다. 인터넷 연결을 확인한 뒤 다시 시도해 주세요.';

let failures = 0;
function expect(condition, what) {
    if (!condition) {
        failures++;
        console.log(`FAIL: ${what}`);
    }
}
function expectEqual(actual, expected, what) {
    expect(actual === expected,
        `${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

// A new page in a context of its own (no cache, no service worker of another check), with the
// console's lines collected.
async function newPage(browser, viewport = { width: 800, height: 600 }) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    page.consoleLines = [];
    page.on('console', (message) => page.consoleLines.push(message.text()));
    page.on('pageerror', (error) => page.consoleLines.push(`page error: ${error.message}`));
    return page;
}

// Types the case's texts into every field (emptying those the case leaves out), with taps on a
// touch screen and clicks otherwise, clicks its button and waits for the result. Returns the
// result's text and the console lines the click wrote.
async function compute(page, testCase, { touch = false } = {}) {
    for (const suffix of fieldSuffixes) {
        const selector = `#lineEdit_${suffix}`;
        await page.$eval(selector, (element) => element.scrollIntoView({ block: 'nearest' }));
        if (touch)
            await page.tap(selector);
        else
            await page.click(selector, { clickCount: 3 });
        await page.$eval(selector, (element) => element.select());
        await page.keyboard.press('Backspace');
        await page.keyboard.type(testCase.fields[suffix] ?? '');
        expectEqual(await page.$eval(selector, (element) => element.value),
            testCase.fields[suffix] ?? '', `${testCase.name}: the text typed into ${selector}`);
    }
    const before = page.consoleLines.length;
    const button = `#${testCase.button}`;
    await page.$eval(button, (element) => element.scrollIntoView({ block: 'nearest' }));
    if (touch)
        await page.tap(button);
    else
        await page.click(button);
    await page.waitForFunction(() => document.getElementById('result').open, { timeout: 20000 });
    const text = await page.$eval('#report', (element) => element.textContent);
    return { text, debugLines: page.consoleLines.slice(before) };
}

// The boss search writes one line per step: the number of the stat it chose, quoted; the last
// step chooses a level it cannot pay. So a case whose levels are whole numbers as typed, and that
// ends with a priced level left in some stat (none bought to the eleventh), shows one line more
// than it bought levels.
function checkDebugLines(testCase, report, debugLines) {
    if (testCase.button !== 'pushButton') {
        expectEqual(debugLines.length, 0, `${testCase.name}: debug lines of the normal search`);
        return;
    }
    expect(debugLines.length > 0 && debugLines.every((line) => /^"[0-4]"$/.test(line)),
        `${testCase.name}: debug lines ${JSON.stringify(debugLines)}`);
    const typed = levelSuffixes.map((suffix) => testCase.fields[suffix] ?? '0');
    if (!typed.every((text) => /^\d+$/.test(text)))
        return;
    const held = report.split('\n').slice(0, 5).map((line) => Number(line.split(/ +/).pop()));
    if (held.every((level) => level > 10))
        return;
    const bought = held.reduce((sum, level, i) => sum + level - Number(typed[i]), 0);
    expectEqual(debugLines.length, bought + 1, `${testCase.name}: debug lines per step`);
}

// With a mouse: the cases, the result dialog and its keyboard, the focus order, the names, the
// window's layout.
async function checkDesktop(browser, url) {
    const page = await newPage(browser);
    await page.goto(url);
    expectEqual(await page.title(), '모라벨', 'the page title');
    for (const [index, testCase] of cases.entries()) {
        const { text, debugLines } = await compute(page, testCase);
        expectEqual(text, testCase.report, `${testCase.name}: the report`);
        checkDebugLines(testCase, text, debugLines);
        const dialog = await page.$eval('#result', (element) => ({
            title: document.getElementById(element.getAttribute('aria-labelledby')).textContent,
            focused: document.activeElement.id,
        }));
        expectEqual(dialog.title, '결과', `${testCase.name}: the dialog's title`);
        expectEqual(dialog.focused, 'resultOk', `${testCase.name}: the focus in the dialog`);
        // The report as the mouse selects it, for copying.
        const selected = await page.$eval('#report', (element) => {
            getSelection().selectAllChildren(element);
            return getSelection().toString();
        });
        expectEqual(selected, testCase.report, `${testCase.name}: the selected report`);
        // Closed alternately by Enter on OK and by a click on it.
        if (index % 2 === 0) {
            await page.focus('#resultOk');
            await page.keyboard.press('Enter');
        } else {
            await page.click('#resultOk');
        }
        expect(!(await page.$eval('#result', (element) => element.open)),
            `${testCase.name}: the dialog closed`);
    }

    // The keyboard: Tab from the top of the page goes through the window's order; Space on the
    // focused boss button runs a search.
    await page.goto(url);
    const order = [];
    for (let i = 0; i < focusOrder.length; i++) {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => document.activeElement.id));
    }
    expectEqual(order.join(' '), focusOrder.join(' '), 'the focus order');
    await page.focus('#pushButton');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.getElementById('result').open, { timeout: 20000 });
    await page.keyboard.press('Enter');

    // What assistive technology is told: Chromium's accessibility tree.
    const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
    const textboxes = [];
    const walk = (node) => {
        if (node.role === 'textbox')
            textboxes.push([node.name, node.description]);
        for (const child of node.children ?? [])
            walk(child);
    };
    walk(snapshot);
    expectEqual(JSON.stringify(textboxes), JSON.stringify(accessible), 'the accessible names');
    for (const id of fieldIds) {
        expect(await page.$eval(`#${id}`, (element) => element.labels.length === 1),
            `${id}: its label`);
    }

    // The window's layout, at 1:1.
    const placed = await page.evaluate((ids) => {
        const form = document.getElementById('form').getBoundingClientRect();
        return Object.fromEntries(ids.map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return [id, [box.left - form.left, box.top - form.top, box.width, box.height]];
        }));
    }, Object.keys(geometry));
    for (const [id, expected] of Object.entries(geometry))
        expectEqual(placed[id].join(' '), expected.join(' '), `${id}: its place in the window`);
    await page.browserContext().close();
}

// A phone or a narrow window: every target at least 44 px tall with text of at least 16 px,
// inside the width, in view once scrolled to, the number keyboard, the minus sign, a case tapped
// in, and the result's eight lines whole and in view.
async function checkPhone(browser, url, width, height) {
    const what = `${width}x${height}`;
    const page = await newPage(browser, { width, height, deviceScaleFactor: 3, isMobile: true,
        hasTouch: true });
    await page.goto(url);
    for (const id of focusOrder) {
        const target = await page.$eval(`#${id}`, (element) => {
            element.scrollIntoView({ block: 'nearest' });
            const box = element.getBoundingClientRect();
            return { top: box.top, bottom: box.bottom, left: box.left, right: box.right,
                height: box.height, fontSize: parseFloat(getComputedStyle(element).fontSize),
                inputMode: element.inputMode };
        });
        expect(target.height >= 44, `${what} ${id}: ${target.height} px tall`);
        expect(target.fontSize >= 16, `${what} ${id}: text of ${target.fontSize} px`);
        expect(target.top >= 0 && target.left >= 0 && target.bottom <= height &&
            target.right <= width, `${what} ${id}: in view (${JSON.stringify(target)})`);
        if (id.startsWith('lineEdit_'))
            expectEqual(target.inputMode, 'decimal', `${what} ${id}: the number keyboard`);
    }
    expect(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
        `${what}: the page fits the width`);

    await page.tap('#lineEdit_Dmg');
    await page.keyboard.type('12');
    await page.tap('#sign');
    expectEqual(await page.$eval('#lineEdit_Dmg', (element) => element.value), '-12',
        `${what}: the minus sign button`);

    const testCase = cases[2];
    const { text } = await compute(page, testCase, { touch: true });
    expectEqual(text, testCase.report, `${what}: the report`);
    const shown = await page.evaluate(() => {
        const report = document.getElementById('report');
        const box = document.getElementById('result').getBoundingClientRect();
        const ok = document.getElementById('resultOk').getBoundingClientRect();
        return { unwrapped: report.scrollWidth <= report.clientWidth, top: box.top,
            bottom: box.bottom, left: box.left, right: box.right, ok: ok.height,
            fontSize: parseFloat(getComputedStyle(report).fontSize) };
    });
    expect(shown.unwrapped, `${what}: the report's lines whole`);
    expect(shown.top >= 0 && shown.left >= 0 && shown.bottom <= height && shown.right <= width,
        `${what}: the result in view (${JSON.stringify(shown)})`);
    expect(shown.ok >= 44 && shown.fontSize >= 16, `${what}: the result's OK and text size`);
    await page.tap('#resultOk');
    await page.browserContext().close();
}

// Without WebAssembly the JavaScript-only core computes the same reports.
async function checkWithoutWebAssembly(browser, url) {
    const page = await newPage(browser);
    const requested = [];
    page.on('request', (request) => requested.push(new URL(request.url()).pathname));
    await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.goto(url);
    for (const testCase of cases.slice(0, 4)) {
        const { text } = await compute(page, testCase);
        expectEqual(text, testCase.report, `without WebAssembly, ${testCase.name}: the report`);
        await page.click('#resultOk');
    }
    expect(requested.includes('/statcalc-asmjs.js') && !requested.includes('/statcalc.wasm'),
        `without WebAssembly: the files fetched (${requested.join(' ')})`);
    await page.browserContext().close();
}

// Opened from a file: the JavaScript-only core, loaded as a script.
async function checkFromFile(browser) {
    const page = await newPage(browser);
    await page.goto(pathToFileURL(join(folder, 'index.html')).href);
    const testCase = cases[3];
    const { text } = await compute(page, testCase);
    expectEqual(text, testCase.report, 'from a file: the report');
    await page.browserContext().close();
}

// A core that does not arrive: the Korean message with its button, which tries again.
async function checkMissingWasm(browser) {
    const server = await serveFolder(folder, { missingFiles: ['/statcalc.wasm'] });
    const page = await newPage(browser);
    await page.goto(`${server.url}/index.html`);
    await page.waitForFunction(() => !document.getElementById('problem').hidden,
        { timeout: 20000 });
    const problem = await page.evaluate(() => ({
        text: document.getElementById('problemText').textContent,
        button: document.getElementById('retry').textContent,
    }));
    expectEqual(problem.text, downloadMessage, 'a missing statcalc.wasm: the message');
    expectEqual(problem.button, '다시 시도', 'a missing statcalc.wasm: the button');
    expect(page.consoleLines.some((line) => /wasm/.test(line)),
        'a missing statcalc.wasm: the details in the console');
    await page.browserContext().close();
    server.close();
}

// Waits until the page's service worker has kept its release and controls the page.
async function waitForServiceWorker(page) {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null,
        { timeout: 20000 });
}

// A repeat visit with the server gone computes from the service worker's cache.
async function checkOffline(browser) {
    const server = await serveFolder(folder);
    const page = await newPage(browser);
    await page.goto(`${server.url}/index.html`);
    await waitForServiceWorker(page);
    server.stop();
    await page.reload();
    const testCase = cases[0];
    const { text } = await compute(page, testCase);
    expectEqual(text, testCase.report, 'offline: the report');
    await page.browserContext().close();
}

// Release A, then release B of changed bytes from the same host, which lets browsers keep
// every file for ten minutes: the page says a new version waits, its button switches to it, and
// then the page, its core and the service worker's only cache are B's.
async function checkReleaseReplaced(browser) {
    const releases = mkdtempSync(join(tmpdir(), 'statcalc-releases-'));
    const marker = '/* release B */';
    try {
        const a = join(releases, 'a');
        const b = join(releases, 'b');
        cpSync(folder, a, { recursive: true });
        cpSync(folder, b, { recursive: true });
        writeFileSync(join(b, 'statcalc.js'), readFileSync(join(b, 'statcalc.js'), 'utf8') + marker);
        const page = readFileSync(join(b, 'index.html'), 'utf8');
        writeFileSync(join(b, 'index.html'), page.replace('</footer>', `${marker}</footer>`));
        const worker = readFileSync(join(b, 'sw.js'), 'utf8');
        writeFileSync(join(b, 'sw.js'), worker.replace(/const release = '([^']*)'/,
            "const release = '$1-b'"));

        const server = await serveFolder(a, { cacheControl: 'max-age=600' });
        const tab = await newPage(browser);
        await tab.goto(`${server.url}/index.html`);
        await waitForServiceWorker(tab);
        server.setFolder(b);
        await tab.reload();
        await tab.waitForFunction(() => !document.getElementById('update').hidden,
            { timeout: 20000 });
        expect((await tab.$eval('#update', (element) => element.textContent))
            .includes('새 버전'), 'a new release: the page says so');
        await Promise.all([tab.waitForNavigation(), tab.click('#switch')]);
        const now = await tab.evaluate(async () => {
            const names = await caches.keys();
            const cached = await (await caches.open(names[0])).match('statcalc.js');
            return {
                footer: document.querySelector('footer').textContent,
                core: await (await fetch('statcalc.js')).text(),
                names,
                cachedCore: await cached.text(),
            };
        });
        expect(now.footer.includes(marker), 'a new release: the page is B\'s');
        expect(now.core.endsWith(marker), 'a new release: the core served is B\'s');
        expect(now.names.length === 1 && now.names[0].endsWith('-b'),
            `a new release: the caches ${JSON.stringify(now.names)}`);
        expect(now.cachedCore.endsWith(marker), 'a new release: the cached core is B\'s');
        const testCase = cases[1];
        const { text } = await compute(tab, testCase);
        expectEqual(text, testCase.report, 'a new release: the report');
        await tab.browserContext().close();
        server.close();
    } finally {
        rmSync(releases, { recursive: true, force: true });
    }
}

// Runs one check, which fails as a whole if it throws; the others still run.
async function check(what, run) {
    console.log(`- ${what}`);
    try {
        await run();
    } catch (error) {
        failures++;
        console.log(`FAIL: ${what}: ${error.stack}`);
    }
}

const browser = await openChromium();
const server = await serveFolder(folder);
try {
    const url = `${server.url}/index.html`;
    await check('with a mouse', () => checkDesktop(browser, url));
    for (const [width, height] of [[320, 568], [360, 740], [740, 360]])
        await check(`on a phone, ${width}x${height}`, () => checkPhone(browser, url, width, height));
    await check('without WebAssembly', () => checkWithoutWebAssembly(browser, url));
    await check('from a file', () => checkFromFile(browser));
    await check('a missing statcalc.wasm', () => checkMissingWasm(browser));
    await check('offline', () => checkOffline(browser));
    await check('a new release', () => checkReleaseReplaced(browser));
    console.log(`Chromium ${await browser.version()}: ${failures} failures`);
} finally {
    server.close();
    await browser.close();
}
process.exit(failures === 0 ? 0 : 1);
