// Uses the page as a person would, in Chromium, Firefox ESR, WebKitGTK and, at a phone's size, WPE
// WebKit (Engines.mjs), and checks what the page promises: every case of the table typed into the
// form field by field, its button clicked, the result's text equal to the desktop program's report
// and the search's debug lines in the console; the keyboard's order and the accessible names; the
// window's layout with a mouse and the phone layouts, in WebKit also each element where Chromium
// puts it; the JavaScript-only core, the page opened from a file, a core that does not arrive; the
// blocks and their legends, the order of purchases, the texts kept and shared by a link (and
// hostile links), storage refused; axe-core's checks in both colour schemes and Lighthouse's
// scores; a first visit that fetches each file once, a repeat visit without a network, and a
// release replaced by a newer one on a host that lets browsers cache. What an engine cannot
// emulate (touch, a narrow window, a mouse, the accessibility tree, a dark colour scheme) is left
// out for it with a note.
//   node PageTest.mjs <build-web folder> <cases.json> [engine...]
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { engineSupports, engines, openEngine, serveFolder, waitLimitMs } from './Engines.mjs';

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
// The cores' files, named for their content, as the page names them.
const builtPage = readFileSync(join(folder, 'index.html'), 'utf8');
const coreFiles = {
    script: builtPage.match(/statcalc\.[0-9a-f]{16}\.js/)[0],
    wasm: builtPage.match(/statcalc\.[0-9a-f]{16}\.wasm/)[0],
    asmjs: builtPage.match(/statcalc-asmjs\.[0-9a-f]{16}\.js/)[0],
};
// The blocks of the form, each a fieldset with its legend, and the fields that show their unit.
const groups = [
    { legend: '현재 수치 (%)', fields: fieldIds.slice(0, 5) },
    { legend: '이미 올린 레벨', fields: fieldIds.slice(5, 10) },
    { legend: '포인트와 몹 방어율', fields: fieldIds.slice(10) },
];
const percentFields = [...fieldIds.slice(0, 5), 'lineEdit_TDef'];
// The buttons below the form, in the keyboard's order after the window's.
const toolButtons = ['clear', 'share'];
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
        const steps = await engine.evaluate(readSteps);
        checkSteps(what, testCase, text, debugLines, steps);
        checkBest(what, testCase, text, steps, await engine.evaluate(readBest));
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

    await checkStructure(engine, `${engine.name}, with a mouse`, { phone: false });
    await checkEnterKey(engine);
    await checkNothingBought(engine);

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
    await checkStructure(engine, what, { phone: true });
    for (const id of [...focusOrder, ...toolButtons]) {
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
    // The best allocation and its chart fit the dialog's width, which scrolls only upright.
    const best = await engine.evaluate(() => {
        const dialog = document.getElementById('result');
        document.getElementById('chart').scrollIntoView({ block: 'nearest' });
        const box = dialog.getBoundingClientRect();
        const chart = document.querySelector('#chart svg').getBoundingClientRect();
        return { fits: dialog.scrollWidth <= dialog.clientWidth, chartWidth: chart.width,
            chartLeft: chart.left - box.left, chartRight: box.right - chart.right,
            chartTop: chart.top, chartBottom: chart.bottom };
    });
    expect(best.fits && best.chartWidth > 200 && best.chartLeft >= 0 && best.chartRight >= 0 &&
        best.chartTop >= 0 && best.chartBottom <= height,
    `${what}: the chart within the dialog and in view (${JSON.stringify(best)})`);
    const shownBest = await engine.evaluate(readBest);
    checkBest(what, testCase, text, await engine.evaluate(readSteps), shownBest);
    await closeResult(engine, touch);
    await checkAccessibility(engine, url, what);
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
    expect(loaded.includes(`/${coreFiles.asmjs}`) && !loaded.includes(`/${coreFiles.wasm}`),
        `${engine.name} without WebAssembly: the files fetched (${loaded.join(' ')})`);
}

// Opened from a file: the JavaScript-only core, loaded as a script.
async function checkFromFile(engine) {
    await engine.goto(pathToFileURL(join(folder, 'index.html')).href);
    const testCase = cases[3];
    const { text } = await compute(engine, testCase);
    expectEqual(text, testCase.report, `${engine.name} from a file: the report`);
}

// A core that does not arrive (served is the server's options), or arrives and cannot start: the
// Korean message that says which, and its button.
async function checkCoreProblem(engine, what, served, message, button) {
    const server = await serveFolder(folder, served);
    try {
        await engine.goto(`${server.url}/index.html`);
        await engine.waitFor(() => !document.getElementById('problem').hidden, 'the message');
        const problem = await engine.evaluate(() => ({
            text: document.getElementById('problemText').textContent,
            button: document.getElementById('retry').textContent,
        }));
        expectEqual(problem.text, message, `${engine.name}, ${what}: the message`);
        expectEqual(problem.button, button, `${engine.name}, ${what}: the button`);
    } finally {
        server.close();
    }
}

const checkMissingWasm = (engine) => checkCoreProblem(engine, 'no statcalc.wasm',
    { missingFiles: [`/${coreFiles.wasm}`] }, downloadMessage, '다시 시도');
// Bytes that are no WebAssembly: the message for a core that cannot start, not the one for a core
// that did not arrive, and its button reloads.
const startMessage = '계산기를 내려받았지만 시작하지 못했습니다. 페이지를 새로 고쳐 주세요.';
const checkBrokenWasm = (engine) => checkCoreProblem(engine, 'a broken statcalc.wasm',
    { extraFiles: { [`/${coreFiles.wasm}`]: Buffer.from('not WebAssembly') } }, startMessage,
    '새로 고침');

// A click as soon as the form is there, before the core can have arrived, waits for it; the core
// is fetched once.
async function checkCoreLoadedOnce(engine, url) {
    await engine.goto(url);
    await press(engine, '#pushButton');
    await engine.waitFor(resultOpen, 'the result');
    const loaded = await engine.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => new URL(entry.name).pathname));
    for (const file of [coreFiles.script, coreFiles.wasm]) {
        expectEqual(loaded.filter((path) => path === `/${file}`).length, 1,
            `${engine.name}, a click at once: ${file} fetched once (of ${loaded.join(' ')})`);
    }
}

// The page's Content-Security-Policy, as its meta element carries it: nothing by default, the
// page's own two scripts by their hashes and its cores, the style sheet by its hash. The page
// works under it with no violation; markup injected into the page (inline handlers, an inline
// script) runs nothing and is reported, and eval is refused.
async function checkPolicy(engine, url) {
    await engine.goto(url);
    const policy = await engine.evaluate(() => Object.fromEntries(document
        .querySelector('meta[http-equiv="Content-Security-Policy"]').content.split(';')
        .map((directive) => directive.trim().split(/ +/)).map(([name, ...values]) =>
            [name, values.join(' ')])));
    expectEqual(policy['default-src'], "'none'", `${engine.name}: the policy's default`);
    expect(/^'self'( 'sha256-[A-Za-z0-9+/]{43}='){2} 'wasm-unsafe-eval'$/
        .test(policy['script-src']),
        `${engine.name}: the policy's scripts ${policy['script-src']}`);
    expect(/^'sha256-[A-Za-z0-9+/]{43}='$/.test(policy['style-src']),
        `${engine.name}: the policy's styles ${policy['style-src']}`);
    expect(!Object.values(policy).some((values) => /'unsafe-inline'|'unsafe-eval'|\*|https?:/
        .test(values)), `${engine.name}: the policy allows nothing else (${JSON.stringify(policy)})`);
    await engine.evaluate(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation',
            (event) => window.violations.push(event.violatedDirective));
    });
    const testCase = cases[2];
    const { text } = await compute(engine, testCase);
    expectEqual(text, testCase.report, `${engine.name} under the policy: the report`);
    await closeResult(engine);
    expectEqual(await engine.evaluate(() => window.violations.join(' ')), '',
        `${engine.name}: the page breaks none of its policy`);
    const evaluated = await engine.evaluate(() => {
        document.body.insertAdjacentHTML('beforeend', '<img src="statcalc.svg" ' +
            'onload="window.pwned = 1"><button id="injected" onclick="window.pwned = 1">x</button>');
        const script = document.createElement('script');
        script.textContent = 'window.pwned = 1';
        document.body.append(script);
        document.getElementById('injected').click();
        try {
            return eval('"evaluated"');
        } catch (error) {
            return error.name;
        }
    });
    // Chromium's DevTools protocol and Firefox's BiDi run the test's own code past the policy,
    // eval included; WebKit's drivers run it as the page's.
    if (!engine.name.startsWith('webkit'))
        note(`${engine.name}: the test's own eval is not governed by the policy (${evaluated})`);
    else
        expectEqual(evaluated, 'EvalError', `${engine.name}: eval refused`);
    await engine.waitFor(() => window.violations.length >= 2, 'the violations reported');
    expect(await engine.evaluate(() => window.pwned === undefined),
        `${engine.name}: injected markup runs nothing`);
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
    const deadline = Date.now() + waitLimitMs;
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
// The first visit, from a host that compresses and lets browsers keep files, downloads each file
// once: the service worker keeps what the page fetched; in Chromium, on which the benchmark
// measures, at most 30 kB. (Firefox also fetches the home screen's icon for itself; WebKit's
// service workers fetch past the page's HTTP cache, and WebKitGTK's network asks for no brotli.)
const firstVisitLimit = 30000;
async function checkFirstVisit(engine, server, address) {
    await engine.goto(`${server.url}${address}`);
    await engine.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    // The folder's address serves the page.
    const paths = server.requests.map((request) => request.path.replace(/\/$/, '/index.html'));
    const fetched = `${server.requests.map((request) => `${request.path} ${request.bytes}`)
        .join(', ')}`;
    const bytes = server.requests.reduce((sum, request) => sum + request.bytes, 0);
    const what = `${engine.name}, a first visit at ${address}`;
    if (engine.name.startsWith('webkit')) {
        note(`${what}: ${bytes} bytes (${fetched})`);
    } else {
        expectEqual(paths.filter((path, i) => paths.indexOf(path) !== i).join(' '), '',
            `${what}: the files fetched twice (of ${paths.join(' ')})`);
    }
    if (engine.name === 'chromium')
        expect(bytes <= firstVisitLimit, `${what}: ${bytes} bytes (${fetched})`);
    else if (engine.name === 'firefox')
        note(`${what}: ${bytes} bytes (${fetched})`);
}
// Who asked for the core's script: the head's preload on a visit that brings the core over the
// network ('link'), the page's script after its first frame where the worker keeps it ('script').
// The page asks for it once its first frame is drawn, which may come after the load.
const coreScriptInitiator = (engine) => engine.waitFor(`performance.getEntriesByType('resource')
    .find((entry) => entry.name.endsWith('/${coreFiles.script}'))?.initiatorType`,
    'the core\'s script');
async function checkOffline(engine) {
    const server = await serveFolder(folder, { cacheControl: 'max-age=600', compress: true });
    await checkFirstVisit(engine, server, '/index.html');
    expectEqual(await coreScriptInitiator(engine), 'link',
        `${engine.name}, a first visit: the core asked for by the head`);
    await waitForServiceWorker(engine);
    expectEqual(await coreScriptInitiator(engine), 'script', `${engine.name}, a visit the ` +
        'service worker serves: the core asked for after the first frame');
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
        // B's page and core differ from A's under the same names, and B's worker knows their
        // digests: the worst a host's cache can do.
        let worker = readFileSync(join(b, 'sw.js'), 'utf8')
            .replace(/const release = '([^']*)'/, "const release = '$1-b'");
        const sha256 = (file) => createHash('sha256').update(readFileSync(join(b, file)))
            .digest('hex');
        const change = (file, edit) => {
            const before = sha256(file);
            writeFileSync(join(b, file), edit(readFileSync(join(b, file), 'utf8')));
            worker = worker.replace(before, sha256(file));
        };
        change(coreFiles.script, (core) => core + marker);
        change('index.html', (page) => page.replace('</footer>', `${marker}</footer>`));
        writeFileSync(join(b, 'sw.js'), worker);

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
        const now = await engine.evaluate(async (core) => {
            const names = await caches.keys();
            const cached = await (await caches.open(names[0])).match(core);
            return {
                core: await (await fetch(core)).text(),
                names,
                cachedCore: await cached.text(),
            };
        }, coreFiles.script);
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

// The page's structure: one main with the form, the title as its one h1, a description for
// search engines; the blocks as fieldsets with their legends, shown on a phone and read out but
// not shown with a mouse (where the window's places tell them apart), the percent fields' unit
// likewise; the phone's Enter key labelled and moving on to the next field.
async function checkStructure(engine, what, { phone }) {
    const page = await engine.evaluate(() => ({
        main: document.querySelectorAll('main').length === 1 &&
            document.querySelector('main #form') !== null,
        headings: [...document.querySelectorAll('h1')].map((h1) => h1.textContent),
        description: document.querySelector('meta[name="description"]')?.content ?? '',
        groups: [...document.querySelectorAll('#form fieldset')].map((set) => {
            const legend = set.querySelector('legend');
            const box = legend.getBoundingClientRect();
            const style = getComputedStyle(legend);
            return { legend: legend.textContent, fields: [...set.querySelectorAll('input')]
                .map((input) => input.id), width: box.width, height: box.height,
            shown: style.display !== 'none' && style.visibility === 'visible',
            fontSize: parseFloat(style.fontSize) };
        }),
        units: [...document.querySelectorAll('.unit')].map((unit) => ({
            field: unit.parentElement.querySelector('input').id, text: unit.textContent,
            width: unit.getBoundingClientRect().width,
            hidden: unit.getAttribute('aria-hidden') })),
        enterKeys: [...document.querySelectorAll('#form input')]
            .map((input) => input.getAttribute('enterkeyhint')),
    }));
    expect(page.main, `${what}: the form inside the one main`);
    expectEqual(page.headings.join('|'), '모라벨', `${what}: the h1`);
    expect(/[가-힣]/.test(page.description), `${what}: the Korean meta description`);
    expectEqual(JSON.stringify(page.groups.map(({ legend, fields }) => ({ legend, fields }))),
        JSON.stringify(groups), `${what}: the blocks and their legends`);
    for (const group of page.groups) {
        expect(group.shown, `${what}, ${group.legend}: the legend is read out`);
        if (phone) {
            expect(group.height > 0 && group.fontSize >= 16,
                `${what}, ${group.legend}: the legend shown (${JSON.stringify(group)})`);
        } else {
            expect(group.width <= 1 && group.height <= 1,
                `${what}, ${group.legend}: the legend not shown (${JSON.stringify(group)})`);
        }
    }
    expectEqual(page.units.map((unit) => unit.field).join(' '), percentFields.join(' '),
        `${what}: the fields with a unit`);
    for (const unit of page.units) {
        expect(unit.text === '%' && unit.hidden === 'true' && (unit.width > 0) === phone,
            `${what}, ${unit.field}: its unit ${phone ? 'shown' : 'not shown'} ` +
            `(${JSON.stringify(unit)})`);
    }
    expectEqual(page.enterKeys.join(' '), [...Array(fieldIds.length - 1).fill('next'), 'done']
        .join(' '), `${what}: the Enter key's labels`);
}

// Enter in a field goes on to the next, and on the last one leaves the field.
async function checkEnterKey(engine) {
    for (const [index, id] of fieldIds.entries()) {
        await engine.evaluate((i) => document.getElementById(i).focus(), id);
        await engine.press('Enter');
        expectEqual(await engine.focused(), fieldIds[index + 1] ?? '',
            `${engine.name}, Enter in #${id}`);
    }
}

// The order of purchases below the report: closed at first; a row per level bought, numbered,
// with the stat, the level reached, its price and the points left, the last row's points the
// report's; where the levels as typed are whole numbers, the rows add up to the report's levels
// one level at a time, each at its price, and the boss search's rows are its debug lines' stats.
// A search that bought nothing says so.
const statNames = ['크리티컬발동', '크리 데미지', '방어율 무시', '데미지', '보스데미지'];
const prices = [1, 2, 4, 8, 10, 15, 20, 25, 30, 35];
const readSteps = () => {
    const steps = document.getElementById('steps');
    return { open: steps.open, summary: steps.querySelector('summary').textContent,
        head: [...steps.querySelectorAll('th')].map((cell) => cell.textContent),
        rows: [...steps.querySelectorAll('tbody tr')]
            .map((row) => [...row.cells].map((cell) => cell.textContent)),
        none: steps.querySelector('p')?.textContent ?? null };
};
function checkSteps(what, testCase, report, debugLines, steps) {
    expect(!steps.open && steps.summary === '구매 순서',
        `${what}: the order of purchases, closed (${JSON.stringify(steps)})`);
    const lines = report.split('\n');
    const typed = levelSuffixes.map((suffix) => testCase.fields[suffix] ?? '0');
    const wholeLevels = typed.every((text) => /^\d+$/.test(text));
    const held = lines.slice(0, 5).map((line) => Number(line.split(/ +/).pop()));
    const bought = held.map((level, i) => level - Number(typed[i]));
    if (steps.rows.length === 0) {
        expectEqual(steps.none, '구매한 레벨이 없습니다.', `${what}: nothing bought`);
        if (wholeLevels)
            expectEqual(bought.join(' '), '0 0 0 0 0', `${what}: no row, no level bought`);
        return;
    }
    expectEqual(steps.head.join('|'), '순서|스탯|레벨|비용|남은 point', `${what}: the columns`);
    expectEqual(steps.rows.map((row) => row[0]).join(' '),
        steps.rows.map((row, i) => String(i + 1)).join(' '), `${what}: the steps' numbers`);
    expectEqual(steps.rows[steps.rows.length - 1][4], lines[5].split(/ +/).pop(),
        `${what}: the last step's points left`);
    if (testCase.button === 'pushButton') {
        expectEqual(steps.rows.map((row) => row[1]).join(' '),
            debugLines.slice(0, steps.rows.length)
                .map((line) => statNames[Number(line.slice(1, -1))]).join(' '),
            `${what}: the steps' stats are the debug lines'`);
    }
    if (!wholeLevels)
        return;
    const level = typed.map(Number);
    for (const [i, [, stat, reached, cost]] of steps.rows.entries()) {
        const index = statNames.indexOf(stat);
        level[index]++;
        expectEqual(reached, String(level[index]), `${what}, step ${i + 1}: the level reached`);
        if (level[index] <= prices.length)
            expectEqual(cost, String(prices[level[index] - 1]), `${what}, step ${i + 1}: its cost`);
    }
    expectEqual(level.join(' '), held.join(' '), `${what}: the steps add up to the report`);
}

// An empty form buys nothing; the dialog says so in its order of purchases.
async function checkNothingBought(engine) {
    await press(engine, '#clear');
    await press(engine, '#pushButton');
    await engine.waitFor(resultOpen, 'the result');
    const steps = await engine.evaluate(readSteps);
    expectEqual(steps.rows.length, 0, `${engine.name}, an empty form: no step`);
    expectEqual(steps.none, '구매한 레벨이 없습니다.', `${engine.name}, an empty form: nothing bought`);
    await closeResult(engine);
}

// The best allocation below the report and above the order of purchases: its eight lines in the
// report's own format, the sentence that compares it with the search's answer, the chart of what
// each point buys (an image with its name, its axes' titles, the step line of the best increase
// and a mark for each level the search bought) and its numbers in a table, closed at first: a
// row from 0 points up, the last best value the best allocation's increase, the search's last
// value its report's. The boss search on five points has its known best, one level each of
// critical rate and damage and two of boss damage.
const readBest = () => {
    const chart = document.querySelector('#chart svg');
    return { order: [...document.getElementById('result').children]
        .map((child) => child.id || child.localName),
        title: document.querySelector('#best h3').textContent,
        report: document.getElementById('bestReport').textContent,
        sentence: document.getElementById('bestComparison').textContent,
        chart: { role: chart.getAttribute('role'), label: chart.getAttribute('aria-label'),
            best: chart.querySelector('path.best').getAttribute('d'),
            marks: chart.querySelectorAll('circle').length,
            texts: [...chart.querySelectorAll('text')].map((text) => text.textContent) },
        numbersOpen: document.getElementById('chartData').open,
        head: [...document.querySelectorAll('#chartNumbers th')].map((cell) => cell.textContent),
        rows: [...document.querySelectorAll('#chartNumbers tbody tr')]
            .map((row) => [...row.cells].map((cell) => cell.textContent)) };
};
const fivePointsBest = {
    report: '크리티컬발동 1\n크리 데미지   0\n방어율 무시   0\n데미지          1\n보스데미지    2\n' +
        '남은 point     0\n\n최종뎀 증가량 9.38%',
    sentence: '검색한 배분은 최선보다 최종뎀 증가량이 0.38%p 적습니다.',
    bestColumn: '0% 3% 6% 6.37% 9% 9.38%',
};
const increaseOf = (report) => report.split('\n')[7].split(' ').pop().replace('%', '');
function checkBest(what, testCase, report, steps, best) {
    expectEqual(best.order.join(' '), 'resultTitle report best steps form',
        `${what}: the result's parts in order`);
    expectEqual(best.title, '최적 배분', `${what}: the best allocation's heading`);
    const labels = (text) => text.split('\n').map((line) => line.replace(/[^ ]*$/, '')).join('|');
    expectEqual(labels(best.report), labels(report), `${what}: the best allocation's lines`);
    const searchIncrease = Number(increaseOf(report));
    const bestIncrease = Number(increaseOf(best.report));
    const shortfall = best.sentence.match(/^검색한 배분은 최선보다 최종뎀 증가량이 (.+)%p 적습니다\.$/);
    if (best.sentence === '이 배분이 최선입니다.') {
        expect(!(bestIncrease > searchIncrease),
            `${what}: the best ${bestIncrease} is no more than the search's ${searchIncrease}`);
    } else {
        expect(shortfall !== null && Number(shortfall[1]) ===
            Number((bestIncrease - searchIncrease).toFixed(2)),
        `${what}: the sentence ${best.sentence} for ${bestIncrease} and ${searchIncrease}`);
    }
    expect(best.chart.role === 'img' && best.chart.label.includes('포인트') &&
        best.chart.label.includes('증가량'), `${what}: the chart's name ${best.chart.label}`);
    expect(best.chart.texts.includes('사용한 포인트') && best.chart.texts.includes('최종뎀 증가량 (%)'),
        `${what}: the chart's axes ${best.chart.texts.join(' ')}`);
    expect(!best.numbersOpen, `${what}: the chart's numbers, closed`);
    expectEqual(best.head.join('|'), '포인트|최적 배분|검색', `${what}: the numbers' columns`);
    expectEqual(best.rows[0]?.[0], '0', `${what}: the numbers from 0 points`);
    if (Number.isFinite(bestIncrease)) {
        expect(/^M[\d.]+ [\d.]+/.test(best.chart.best), `${what}: the step line ${best.chart.best}`);
        expectEqual(best.rows.map((row) => row[1]).filter(Boolean).pop(), `${increaseOf(best.report)}%`,
            `${what}: the last best value is the best allocation's`);
    }
    if (Number.isFinite(searchIncrease)) {
        expectEqual(best.chart.marks, steps.rows.length, `${what}: a mark for each level bought`);
        if (steps.rows.length > 0) {
            expectEqual(best.rows.map((row) => row[2]).filter(Boolean).pop(),
                `${increaseOf(report)}%`, `${what}: the search's last value is its report's`);
        }
    }
    if (testCase === cases[0]) {
        expectEqual(best.report, fivePointsBest.report, `${what}: the best allocation`);
        expectEqual(best.sentence, fivePointsBest.sentence, `${what}: the comparison`);
        expectEqual(best.rows.map((row) => row[1]).join(' '), fivePointsBest.bestColumn,
            `${what}: the best value for each budget`);
    }
}

// Texts that a field takes and a link must carry exactly, as UTF-16 code units (lone surrogates
// do not survive the drivers' JSON): Korean, an emoji, both halves of a surrogate pair alone,
// the link's own syntax, JSON's and HTML's, a percent sign, spaces, a NUL.
const nastyTexts = ['데미지 12.5', '😀', '\uD800', 'x\uDC00', '#fields=', '"]}\\', '%41%',
    '<img src=x onerror="window.pwned=1">', ' \u00a0 ', '\u0000', '+1e3', '']
    .map((text) => [...Array(text.length).keys()].map((i) => text.charCodeAt(i)));
const fieldUnits = () => [...document.querySelectorAll('#form input')]
    .map((input) => [...Array(input.value.length).keys()].map((i) => input.value.charCodeAt(i)));
// Sets the fields' texts as a paste would, each with its input event.
const setFieldUnits = (units) => {
    for (const [index, input] of [...document.querySelectorAll('#form input')].entries()) {
        input.value = String.fromCharCode(...units[index]);
        input.dispatchEvent(new Event('input', { bubbles: true }));
    }
};
const keptUnits = () => {
    const kept = JSON.parse(localStorage.getItem('statcalc-fields'));
    return kept.map((text) => [...Array(text.length).keys()].map((i) => text.charCodeAt(i)));
};
// A clipboard that keeps what is written, or refuses it.
const stubClipboard = (refuse) => {
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {
        writeText: (text) => {
            if (refuse)
                return Promise.reject(new DOMException('refused', 'NotAllowedError'));
            window.copied = text;
            return Promise.resolve();
        } } });
};

// The texts kept across a reload and emptied by 지우기; a copied link that carries any texts
// exactly, fills the form when opened and leaves the kept texts alone until the player types;
// a refused clipboard puts the link into the address bar instead.
async function checkKeptAndShared(engine, url) {
    await engine.goto(url);
    await press(engine, '#lineEdit_Dmg');
    await engine.type('#lineEdit_Dmg', '12.5');
    await press(engine, '#lineEdit_TDef');
    await engine.type('#lineEdit_TDef', '30');
    await engine.reload();
    const held = () => engine.evaluate(() => [...document.querySelectorAll('#form input')]
        .map((input) => input.value).join('|'));
    expectEqual(await held(), `12.5${'|'.repeat(11)}30`, `${engine.name}: the texts kept`);
    await press(engine, '#clear');
    expectEqual(await held(), '|'.repeat(11), `${engine.name}: 지우기 empties the fields`);
    await engine.reload();
    expectEqual(await held(), '|'.repeat(11), `${engine.name}: 지우기 empties the kept texts`);

    await engine.evaluate(setFieldUnits, nastyTexts);
    await engine.evaluate(stubClipboard, false);
    await press(engine, '#share');
    await engine.waitFor(() => window.copied, 'the copied link');
    const link = await engine.evaluate(() => window.copied);
    expect(link.startsWith(`${url}#fields=`), `${engine.name}: the link ${link}`);
    expectEqual(await engine.text('#shareNote'), '링크를 복사했습니다.',
        `${engine.name}: the link copied`);
    await press(engine, '#clear');
    await press(engine, '#lineEdit_StatPoint');
    await engine.type('#lineEdit_StatPoint', '7');
    const kept = JSON.stringify(await engine.evaluate(keptUnits));

    await engine.goto('about:blank');
    await engine.goto(link);
    expectEqual(JSON.stringify(await engine.evaluate(fieldUnits)), JSON.stringify(nastyTexts),
        `${engine.name}: the link's texts, exactly`);
    expectEqual(JSON.stringify(await engine.evaluate(keptUnits)), kept,
        `${engine.name}: the kept texts untouched by the link`);
    expect(await engine.evaluate(() => window.pwned === undefined &&
        document.querySelector('img') === null), `${engine.name}: the link's texts run nothing`);
    await press(engine, '#lineEdit_TDef');
    await engine.type('#lineEdit_TDef', '5', { replace: true });
    const typed = [...nastyTexts.slice(0, 11), ['5'.charCodeAt(0)]];
    expectEqual(JSON.stringify(await engine.evaluate(keptUnits)), JSON.stringify(typed),
        `${engine.name}: the link's texts kept once typed into`);
    expectEqual(await engine.evaluate(() => location.hash), '',
        `${engine.name}: the link's address gone once typed into`);
    await engine.reload();
    expectEqual(JSON.stringify(await engine.evaluate(fieldUnits)), JSON.stringify(typed),
        `${engine.name}: the texts kept after the link`);

    await engine.evaluate(stubClipboard, true);
    await press(engine, '#share');
    await engine.waitFor(() => document.getElementById('shareNote').textContent !== '',
        'the note');
    expectEqual(await engine.text('#shareNote'), '주소창의 링크를 복사해 주세요.',
        `${engine.name}, a refused clipboard: the note`);
    expect((await engine.evaluate(() => location.hash)).startsWith('#fields='),
        `${engine.name}, a refused clipboard: the link in the address bar`);
}

// Links that are malformed or hostile: nothing runs, the form keeps its texts or takes the
// hostile ones as plain text, and the page computes as ever.
async function checkHostileLinks(engine, url) {
    await engine.goto(url);
    await press(engine, '#lineEdit_StatPoint');
    await engine.type('#lineEdit_StatPoint', '5', { replace: true });
    const script = '</script><script>window.pwned=1</script><img src=x onerror="pwned=1">';
    const hostile = Array(fieldIds.length).fill(script);
    const malformed = ['%E0%A4%A', 'not json', encodeURIComponent('[1,2,3]'),
        encodeURIComponent(JSON.stringify(Array(13).fill('1'))),
        encodeURIComponent('{"length":12}'), encodeURIComponent('"__proto__"'),
        encodeURIComponent(JSON.stringify([...Array(11).fill('1'), 1]))];
    for (const fragment of malformed) {
        await engine.goto('about:blank');
        await engine.goto(`${url}#fields=${fragment}`);
        expectEqual(await engine.evaluate(() => document.getElementById('lineEdit_StatPoint')
            .value), '5', `${engine.name}, the link #fields=${fragment}: the kept texts`);
    }
    await engine.goto('about:blank');
    await engine.goto(`${url}#fields=${encodeURIComponent(JSON.stringify(hostile))}`);
    await engine.waitFor(() => document.getElementById('lineEdit_StatPoint').value !== '5',
        'the hostile link\'s texts in the fields');
    expectEqual(await engine.evaluate(() => [...document.querySelectorAll('#form input')]
        .map((input) => input.value).join('')), hostile.join(''),
    `${engine.name}, a hostile link: its texts as plain text`);
    expect(await engine.evaluate(() => window.pwned === undefined &&
        document.querySelectorAll('img, main script').length === 0),
    `${engine.name}, a hostile link: nothing runs`);
    const testCase = cases[0];
    const { text } = await compute(engine, testCase);
    expectEqual(text, testCase.report, `${engine.name} after hostile links: the report`);
}

// Storage refused (a private window) or full: the page computes as before and says nothing.
async function checkStorageRefused(engine, url) {
    await engine.raw.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'localStorage', {
            get() { throw new DOMException('refused', 'SecurityError'); } });
    });
    await engine.goto(url);
    await press(engine, '#lineEdit_Dmg');
    await engine.type('#lineEdit_Dmg', '3');
    await press(engine, '#clear');
    const testCase = cases[1];
    const { text } = await compute(engine, testCase);
    expectEqual(text, testCase.report, `${engine.name} without storage: the report`);
    await closeResult(engine);
    expect(await engine.evaluate(() => document.getElementById('problem').hidden),
        `${engine.name} without storage: no message`);
    await engine.reload();
    expectEqual(await engine.evaluate(() => document.getElementById('lineEdit_Dmg').value), '',
        `${engine.name} without storage: nothing kept`);
}

async function checkStorageFull(engine, url) {
    await engine.raw.evaluateOnNewDocument(() => {
        Storage.prototype.setItem = () => {
            throw new DOMException('full', 'QuotaExceededError');
        };
    });
    await engine.goto(url);
    const testCase = cases[2];
    const { text } = await compute(engine, testCase);
    expectEqual(text, testCase.report, `${engine.name} with full storage: the report`);
    await closeResult(engine);
    expect(await engine.evaluate(() => document.getElementById('problem').hidden),
        `${engine.name} with full storage: no message`);
}

// axe-core's rules of WCAG 2.2 A and AA and its best practice, on the page as it is.
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
    'utf8');
const axeTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa',
    'best-practice'];
async function checkAxe(engine, what) {
    if (!(await engine.evaluate(() => typeof window.axe === 'object')))
        await engine.evaluate(axeSource);
    const violations = await engine.evaluate((tags) => window.axe.run(document,
        { runOnly: { type: 'tag', values: tags } }).then((results) => results.violations
        .map((rule) => `${rule.id} (${rule.nodes.map((node) => node.target.join(' '))
            .join(', ')})`)), axeTags);
    expectEqual(violations.join('; '), '', `${what}: axe-core's findings`);
}

// The contrast of a text with what lies behind it, as WCAG computes it.
const contrastOf = (id) => {
    const element = document.querySelector(id);
    const rgb = (color) => color.match(/[\d.]+/g).map(Number);
    const luminance = ([r, g, b]) => [r, g, b].map((c) => {
        const s = c / 255;
        return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    let behind = element;
    while (behind && rgb(getComputedStyle(behind).backgroundColor)[3] === 0)
        behind = behind.parentElement;
    const back = luminance(rgb(getComputedStyle(behind ?? document.documentElement)
        .backgroundColor));
    const text = luminance(rgb(getComputedStyle(element).color));
    return { back, ratio: (Math.max(back, text) + 0.05) / (Math.min(back, text) + 0.05) };
};
const contrastTargets = ['h1', 'legend', '#label_2', '#lineEdit_Dmg', '#pushButton', '#clear',
    'footer', 'footer a', '#report', '#steps summary', '#best h3', '#bestReport',
    '#bestComparison', '#chartData summary', '#chartNumbers td'];

// Both colour schemes where the engine can emulate them: the page, then the result with its
// order of purchases and its chart's numbers open, each checked by axe-core; in the dark scheme every text light on a
// dark ground at AA contrast.
async function checkAccessibility(engine, url, what) {
    for (const scheme of ['light', 'dark']) {
        if (scheme === 'dark') {
            try {
                await engine.raw.emulateMediaFeatures([
                    { name: 'prefers-color-scheme', value: 'dark' }]);
            } catch {
                note(`${what}: no dark colour scheme to emulate`);
                return;
            }
        }
        const inScheme = `${what}, ${scheme}`;
        await engine.goto(url);
        await checkAxe(engine, inScheme);
        await press(engine, '#pushButton');
        await engine.waitFor(resultOpen, 'the result');
        await press(engine, '#steps summary');
        expect(await engine.evaluate(() => document.getElementById('steps').open),
            `${inScheme}: the order of purchases opens`);
        await press(engine, '#chartData summary');
        expect(await engine.evaluate(() => document.getElementById('chartData').open),
            `${inScheme}: the chart's numbers open`);
        await checkAxe(engine, `${inScheme}, the result open`);
        for (const target of contrastTargets) {
            const { back, ratio } = await engine.evaluate(contrastOf, target);
            expect(ratio >= 4.5 && (scheme === 'light' ? back > 0.5 : back < 0.05),
                `${inScheme}, ${target}: contrast ${ratio.toFixed(2)} on ${back.toFixed(3)}`);
        }
        await closeResult(engine);
    }
}

// Lighthouse's scores that do not depend on the machine's speed (accessibility, best practices,
// SEO) on its phone and its desktop preset, in Chromium, with the page served compressed as a
// host serves it. Its performance score times the page's main thread, and so is measured by the
// benchmark (Benchmark.mjs), not checked here.
async function checkLighthouse(engine) {
    const { default: lighthouse, desktopConfig } = await import('lighthouse');
    const server = await serveFolder(folder, { compress: true });
    const categories = ['accessibility', 'best-practices', 'seo'];
    try {
        for (const [preset, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
            const { lhr } = await lighthouse(`${server.url}/`, { logLevel: 'error',
                onlyCategories: categories }, config, engine.raw);
            expectEqual(Object.keys(lhr.categories).length, categories.length,
                `${engine.name}, Lighthouse ${preset}: the categories scored`);
            for (const category of Object.values(lhr.categories)) {
                const failing = category.auditRefs.filter((ref) => ref.weight > 0 &&
                    lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
                    .map((ref) => `${ref.id} ${lhr.audits[ref.id].score}`);
                expectEqual(Math.round(category.score * 100), 100,
                    `${engine.name}, Lighthouse ${lhr.lighthouseVersion} ${preset}, ` +
                    `${category.title} (${failing.join(', ')})`);
            }
        }
    } finally {
        server.close();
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
                await checkAccessibility(engine, url, `${name}, with a mouse`);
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
        await check(name, 'a broken statcalc.wasm', checkBrokenWasm);
        await check(name, 'a click at once', (engine) => checkCoreLoadedOnce(engine, url));
        await check(name, 'the Content-Security-Policy', (engine) => checkPolicy(engine, url));
        await check(name, 'without WebAssembly', async (engine) => {
            if (engine.raw.evaluateOnNewDocument)
                await checkWithoutWebAssembly(engine, url);
            else
                note(`${name}: no script before the page's own, to take WebAssembly away`);
        });
        await check(name, 'inputs kept and shared', (engine) => checkKeptAndShared(engine, url));
        await check(name, 'malformed and hostile links',
            (engine) => checkHostileLinks(engine, url));
        for (const [what, run] of [['storage refused', checkStorageRefused],
            ['storage full', checkStorageFull]]) {
            await check(name, what, async (engine) => {
                if (engine.raw.evaluateOnNewDocument)
                    await run(engine, url);
                else
                    note(`${name}: no script before the page's own, to take storage away`);
            });
        }
        await check(name, 'Lighthouse', async (engine) => {
            if (name === 'chromium')
                await checkLighthouse(engine);
            else
                note(`${name}: Lighthouse drives Chromium alone`);
        });
        await check(name, 'offline', checkOffline);
        await check(name, 'a first visit at the folder\'s address', async (engine) => {
            const server = await serveFolder(folder,
                { cacheControl: 'max-age=600', compress: true });
            try {
                await checkFirstVisit(engine, server, '/');
            } finally {
                server.close();
            }
        });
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
