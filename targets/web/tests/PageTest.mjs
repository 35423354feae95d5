// Uses the page as a person would, in Chromium, Firefox ESR, WebKitGTK and, at a phone's size, WPE
// WebKit (Engines.mjs), and checks what the page promises: every case of the table typed into the
// form field by field, its button clicked, the result's text equal to the desktop program's report
// and the search's debug lines in the console; the keyboard's order and the accessible names; the
// window's layout with a mouse and the phone layouts, in WebKit also each element where Chromium
// puts it; the JavaScript-only core, the page opened from a file, a core that does not arrive; a
// repeat visit without a network, and a release replaced by a newer one on a host that lets
// browsers cache. What an engine cannot emulate (touch, a narrow window, a mouse, the
// accessibility tree) is left out for it with a note.
//   node PageTest.mjs <build-web folder> <cases.json> [engine...]
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { engineSupports, engines, openEngine, serveFolder } from './Engines.mjs';

const [folder, casesFile, ...chosenEngines] = process.argv.slice(2);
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
function note(what) {
    console.log(`note: ${what}`);
}

// Taps where the engine has a touch screen, clicks otherwise.
async function press(engine, selector, touch) {
    await engine.evaluate((s) => document.querySelector(s).scrollIntoView({ block: 'nearest' }),
        selector);
    if (touch)
        await engine.tap(selector);
    else
        await engine.click(selector);
}

const resultOpen = () => document.getElementById('result').open;

// Types the case's texts into the fields (emptying those the case leaves out), each field tapped or
// clicked first, presses its button and waits for the result. A field that already holds its text
// is left as it is, as a person would leave it: the cases come in pairs for the two buttons and
// mostly differ from the one before in a field or two, so the table types some 130 fields of its
// 900 and every text at least once. Every field's text is still checked before the button. Returns
// the result's text and the console lines the click wrote.
async function compute(engine, testCase, touch = false) {
    const texts = fieldSuffixes.map((suffix) => testCase.fields[suffix] ?? '');
    const held = () => engine.evaluate((ids) => ids.map((id) => document.getElementById(id).value),
        fieldIds);
    const before = await held();
    for (const [index, id] of fieldIds.entries()) {
        if (before[index] === texts[index])
            continue;
        await press(engine, `#${id}`, touch);
        await engine.type(`#${id}`, texts[index], { replace: true });
    }
    for (const [index, text] of (await held()).entries()) {
        expectEqual(text, texts[index],
            `${engine.name}, ${testCase.name}: the text typed into #${fieldIds[index]}`);
    }
    const lines = (await engine.consoleMessages()).length;
    await press(engine, `#${testCase.button}`, touch);
    await engine.waitFor(resultOpen, 'the result');
    const text = await engine.evaluate(() => document.getElementById('report').textContent);
    return { text, debugLines: (await engine.consoleMessages()).slice(lines) };
}

async function closeResult(engine, touch = false) {
    await press(engine, '#resultOk', touch);
    expect(!(await engine.evaluate(resultOpen)), `${engine.name}: the result closed`);
}

// The boss search writes one line per step: the number of the stat it chose, quoted; the last
// step chooses a level it cannot pay. So a case whose levels are whole numbers as typed, and that
// ends with a priced level left in some stat (none bought to the eleventh), shows one line more
// than it bought levels.
function checkDebugLines(what, testCase, report, debugLines) {
    if (testCase.button !== 'pushButton') {
        expectEqual(debugLines.length, 0, `${what}: debug lines of the normal search`);
        return;
    }
    expect(debugLines.length > 0 && debugLines.every((line) => /^"[0-4]"$/.test(line)),
        `${what}: debug lines ${JSON.stringify(debugLines)}`);
    const typed = levelSuffixes.map((suffix) => testCase.fields[suffix] ?? '0');
    if (!typed.every((text) => /^\d+$/.test(text)))
        return;
    const held = report.split('\n').slice(0, 5).map((line) => Number(line.split(/ +/).pop()));
    if (held.every((level) => level > 10))
        return;
    const bought = held.reduce((sum, level, i) => sum + level - Number(typed[i]), 0);
    expectEqual(debugLines.length, bought + 1, `${what}: debug lines per step`);
}

// With a mouse: the cases, the result and its keyboard, the focus order, the names, the window's
// layout.
async function checkDesktop(engine, url) {
    await engine.goto(url);
    expectEqual(await engine.evaluate(() => document.title), '모라벨',
        `${engine.name}: the page title`);
    for (const [index, testCase] of cases.entries()) {
        const what = `${engine.name}, ${testCase.name}`;
        const { text, debugLines } = await compute(engine, testCase);
        expectEqual(text, testCase.report, `${what}: the report`);
        checkDebugLines(what, testCase, text, debugLines);
        const dialog = await engine.evaluate(() => {
            const result = document.getElementById('result');
            const title = document.getElementById(result.getAttribute('aria-labelledby'));
            // The report as the mouse selects it, for copying.
            getSelection().selectAllChildren(document.getElementById('report'));
            return { title: title.textContent, focused: document.activeElement.id,
                selected: getSelection().toString() };
        });
        expectEqual(dialog.title, '결과', `${what}: the result's title`);
        expectEqual(dialog.focused, 'resultOk', `${what}: the focus in the result`);
        expectEqual(dialog.selected, testCase.report, `${what}: the selected report`);
        // Closed alternately by Enter on OK and by a click on it.
        if (index % 2 === 0 && engine.supports.keyActivatesButtons) {
            await engine.evaluate(() => document.getElementById('resultOk').focus());
            await engine.press('Enter');
            await engine.waitFor(() => !document.getElementById('result').open, 'Enter on OK');
        } else {
            await closeResult(engine);
        }
    }

    // The keyboard: Tab from the top of the page goes through the window's order; Space on the
    // focused boss button runs a search.
    await engine.goto(url);
    const order = [];
    for (let i = 0; i < focusOrder.length; i++) {
        await engine.press('Tab');
        order.push(await engine.focused());
    }
    expectEqual(order.join(' '), focusOrder.join(' '), `${engine.name}: the focus order`);
    if (engine.supports.keyActivatesButtons) {
        await engine.evaluate(() => document.getElementById('pushButton').focus());
        await engine.press(' ');
        await engine.waitFor(resultOpen, 'the result after Space');
        await engine.press('Enter');
        await engine.waitFor(() => !document.getElementById('result').open, 'Enter on OK');
    } else {
        note(`${engine.name}: its key presses click no button; Space and Enter not checked`);
    }

    for (const id of fieldIds) {
        expect(await engine.evaluate((i) => document.getElementById(i).labels.length === 1, id),
            `${engine.name}, ${id}: its label`);
    }
    // What assistive technology is told: Chromium's accessibility tree.
    if (engine.supports.accessibility) {
        const textboxes = [];
        const walk = (node) => {
            if (node.role === 'textbox')
                textboxes.push([node.name, node.description]);
            for (const child of node.children ?? [])
                walk(child);
        };
        walk(await engine.accessibilitySnapshot());
        expectEqual(JSON.stringify(textboxes), JSON.stringify(accessible),
            `${engine.name}: the accessible names`);
    }

    // The window's layout, at 1:1.
    const placed = await engine.evaluate((ids) => {
        const form = document.getElementById('form').getBoundingClientRect();
        return Object.fromEntries(ids.map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return [id, [box.left - form.left, box.top - form.top, box.width, box.height]];
        }));
    }, Object.keys(geometry));
    for (const [id, expected] of Object.entries(geometry)) {
        expectEqual(placed[id].join(' '), expected.join(' '),
            `${engine.name}, ${id}: its place in the window`);
    }
}

// A phone or a narrow window: every target at least 44 px tall with text of at least 16 px,
// inside the width, in view once scrolled to, the number keyboard, the minus sign, a case tapped
// in, and the result's eight lines whole and in view.
async function checkPhone(engine, url, width, height) {
    const what = `${engine.name}, ${width}x${height}`;
    const touch = engine.supports.touch;
    await engine.goto(url);
    for (const id of focusOrder) {
        const target = await engine.evaluate((i) => {
            const element = document.getElementById(i);
            element.scrollIntoView({ block: 'nearest' });
            const box = element.getBoundingClientRect();
            return { top: box.top, bottom: box.bottom, left: box.left, right: box.right,
                height: box.height, fontSize: parseFloat(getComputedStyle(element).fontSize),
                inputMode: element.inputMode };
        }, id);
        expect(target.height >= 44, `${what} ${id}: ${target.height} px tall`);
        expect(target.fontSize >= 16, `${what} ${id}: text of ${target.fontSize} px`);
        expect(target.top >= 0 && target.left >= 0 && target.bottom <= height &&
            target.right <= width, `${what} ${id}: in view (${JSON.stringify(target)})`);
        if (id.startsWith('lineEdit_'))
            expectEqual(target.inputMode, 'decimal', `${what} ${id}: the number keyboard`);
    }
    expect(await engine.evaluate(() => document.documentElement.scrollWidth <= innerWidth),
        `${what}: the page fits the width`);

    await press(engine, '#lineEdit_Dmg', touch);
    await engine.type('#lineEdit_Dmg', '12', { replace: true });
    await press(engine, '#sign', touch);
    expectEqual(await engine.evaluate(() => document.getElementById('lineEdit_Dmg').value), '-12',
        `${what}: the minus sign button`);

    const testCase = cases[2];
    const { text } = await compute(engine, testCase, touch);
    expectEqual(text, testCase.report, `${what}: the report`);
    const shown = await engine.evaluate(() => {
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
    await closeResult(engine, touch);
}

// A phone's screen of the given size in CSS pixels, touched.
const phoneScreen = (width, height) => ({ width, height, mobile: true, hasTouch: true });

// Every element's top and height in the page (0 for one not shown), and each field's left and
// width too, once it has loaded: what the page's margins, line heights and grid decide. Other
// boxes' widths follow their text, which each engine measures a little differently.
async function layout(engine, url) {
    await engine.goto(url);
    return engine.evaluate(() => Object.fromEntries([...document.querySelectorAll('[id]')]
        .map((element) => {
            const box = element.getBoundingClientRect();
            const place = [box.top + scrollY, box.height];
            if (element.localName === 'input')
                place.push(box.left + scrollX, box.width);
            return [element.id, place.join(' ')];
        })));
}

// The touch layout is the page's own and not an engine's defaults: the rows and fields where
// Chromium puts them.
async function checkLayoutAsChromium(engine, url, width, height) {
    const what = `${engine.name}, ${width}x${height}`;
    const own = await layout(engine, url);
    const chromium = await openEngine('chromium', phoneScreen(width, height));
    try {
        const expected = await layout(chromium, url);
        expectEqual(Object.keys(own).sort().join(' '), Object.keys(expected).sort().join(' '),
            `${what}: the elements`);
        for (const [id, box] of Object.entries(expected))
            expectEqual(own[id], box, `${what} ${id}: its place as in Chromium`);
    } finally {
        await chromium.close();
    }
}

// Without WebAssembly the JavaScript-only core computes the same reports.
async function checkWithoutWebAssembly(engine, url) {
    await engine.raw.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await engine.goto(url);
    for (const testCase of cases.slice(0, 4)) {
        const { text } = await compute(engine, testCase);
        expectEqual(text, testCase.report,
            `${engine.name} without WebAssembly, ${testCase.name}: the report`);
        await closeResult(engine);
    }
    const loaded = await engine.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => new URL(entry.name).pathname));
    expect(loaded.includes('/statcalc-asmjs.js') && !loaded.includes('/statcalc.wasm'),
        `${engine.name} without WebAssembly: the files fetched (${loaded.join(' ')})`);
}

// Opened from a file: the JavaScript-only core, loaded as a script.
async function checkFromFile(engine) {
    await engine.goto(pathToFileURL(join(folder, 'index.html')).href);
    const testCase = cases[3];
    const { text } = await compute(engine, testCase);
    expectEqual(text, testCase.report, `${engine.name} from a file: the report`);
}

// A core that does not arrive: the Korean message with its button.
async function checkMissingWasm(engine) {
    const server = await serveFolder(folder, { missingFiles: ['/statcalc.wasm'] });
    try {
        await engine.goto(`${server.url}/index.html`);
        await engine.waitFor(() => !document.getElementById('problem').hidden, 'the message');
        const problem = await engine.evaluate(() => ({
            text: document.getElementById('problemText').textContent,
            button: document.getElementById('retry').textContent,
        }));
        expectEqual(problem.text, downloadMessage, `${engine.name}, no statcalc.wasm: the message`);
        expectEqual(problem.button, '다시 시도', `${engine.name}, no statcalc.wasm: the button`);
    } finally {
        server.close();
    }
}

// Waits until the page's service worker has kept its release and controls the page.
async function waitForServiceWorker(engine) {
    await engine.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await engine.reload();
    await engine.waitFor(() => navigator.serviceWorker.controller !== null, 'the service worker');
}

// Polls the function in the page until it gives a truthy value, while the page may be reloading
// (which interrupts a poll).
async function waitThroughReload(engine, fn, what) {
    const deadline = Date.now() + 20000;
    for (;;) {
        try {
            if (await engine.evaluate(fn))
                return;
        } catch (error) {
            if (Date.now() > deadline)
                throw error;
        }
        if (Date.now() > deadline)
            throw new Error(`${engine.name}: timed out waiting for ${what}`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

// A repeat visit with the server gone computes from the service worker's cache.
async function checkOffline(engine) {
    const server = await serveFolder(folder);
    await engine.goto(`${server.url}/index.html`);
    await waitForServiceWorker(engine);
    server.stop();
    await engine.reload();
    const testCase = cases[0];
    const { text } = await compute(engine, testCase);
    expectEqual(text, testCase.report, `${engine.name} offline: the report`);
}

// Release A, then release B of changed bytes from the same host, which lets browsers keep
// every file for ten minutes: the page says a new version waits, its button switches to it, and
// then the page, its core and the service worker's only cache are B's.
async function checkReleaseReplaced(engine) {
    const releases = mkdtempSync(join(tmpdir(), 'statcalc-releases-'));
    const marker = '/* release B */';
    const server = await serveFolder(join(releases, 'a'), { cacheControl: 'max-age=600' });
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

        await engine.goto(`${server.url}/index.html`);
        await waitForServiceWorker(engine);
        server.setFolder(b);
        await engine.reload();
        await engine.waitFor(() => !document.getElementById('update').hidden, 'the update note');
        expect((await engine.evaluate(() => document.getElementById('update').textContent))
            .includes('새 버전'), `${engine.name}, a new release: the page says so`);
        await engine.click('#switch');
        await waitThroughReload(engine, () => document.readyState === 'complete' &&
            document.querySelector('footer').textContent.includes('release B'), 'release B');
        const now = await engine.evaluate(async () => {
            const names = await caches.keys();
            const cached = await (await caches.open(names[0])).match('statcalc.js');
            return {
                core: await (await fetch('statcalc.js')).text(),
                names,
                cachedCore: await cached.text(),
            };
        });
        expect(now.core.endsWith(marker), `${engine.name}, a new release: the core served is B's`);
        expect(now.names.length === 1 && now.names[0].endsWith('-b'),
            `${engine.name}, a new release: the caches ${JSON.stringify(now.names)}`);
        expect(now.cachedCore.endsWith(marker),
            `${engine.name}, a new release: the cached core is B's`);
        const testCase = cases[1];
        const { text } = await compute(engine, testCase);
        expectEqual(text, testCase.report, `${engine.name}, a new release: the report`);
    } finally {
        server.close();
        rmSync(releases, { recursive: true, force: true });
    }
}

// Runs one check in a new browser of the engine (a new profile: no cache, no service worker of
// another check), opened at the given size; it fails as a whole if it throws, and the others
// still run.
async function check(name, what, run, size = {}) {
    console.log(`- ${name}: ${what}`);
    let engine;
    try {
        engine = await openEngine(name, size);
        await run(engine);
    } catch (error) {
        failures++;
        console.log(`FAIL: ${name}, ${what}: ${error.stack}`);
    } finally {
        await engine?.close();
    }
}

const server = await serveFolder(folder);
const url = `${server.url}/index.html`;
const passed = [];
try {
    for (const name of chosenEngines.length > 0 ? chosenEngines : engines) {
        const before = failures;
        const supports = engineSupports[name];
        let version = '';
        const remember = (engine) => { version ||= engine.version; };
        if (supports.mouse) {
            await check(name, 'with a mouse', async (engine) => {
                remember(engine);
                await checkDesktop(engine, url);
            });
        } else {
            note(`${name}: no mouse to emulate; the window's layout not checked`);
        }
        for (const [width, height] of [[320, 568], [360, 740], [740, 360]]) {
            // A window as wide as a phone on its side, with a mouse, is a desktop's.
            if (!supports.narrowViewport || (width >= 480 && !supports.touch)) {
                note(`${name}: no phone of ${width}x${height} to emulate`);
                continue;
            }
            await check(name, `on a phone, ${width}x${height}`, async (engine) => {
                remember(engine);
                await checkPhone(engine, url, width, height);
                // Another touch screen lays the page out as Chromium's does (a narrow window
                // with a mouse takes a desktop's scroll bar from the width).
                if (supports.touch && name !== 'chromium')
                    await checkLayoutAsChromium(engine, url, width, height);
            }, phoneScreen(width, height));
        }
        await check(name, 'from a file', checkFromFile);
        await check(name, 'a missing statcalc.wasm', checkMissingWasm);
        await check(name, 'without WebAssembly', async (engine) => {
            if (engine.raw.evaluateOnNewDocument)
                await checkWithoutWebAssembly(engine, url);
            else
                note(`${name}: no script before the page's own, to take WebAssembly away`);
        });
        await check(name, 'offline', checkOffline);
        await check(name, 'a new release', checkReleaseReplaced);
        console.log(`${name} (${version}): ${failures - before} failures`);
        if (failures === before)
            passed.push(version);
    }
} finally {
    server.close();
}
console.log(`passed in: ${passed.join(', ')}`);
process.exit(failures === 0 ? 0 : 1);
