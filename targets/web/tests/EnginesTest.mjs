// Checks that each engine of Engines.mjs does what the page tests ask of it, on a tiny page of a
// field, a button and a modal dialog: real key presses that fire input events, Enter, Tab and
// Shift+Tab, focus, rendered text, attributes, console messages, the viewport, a screenshot, and
// the parts only some engines emulate. One line per engine; exits non-zero when one fails.
//   node EnginesTest.mjs [engine...]
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { engines, openEngine, serveFolder } from './Engines.mjs';

const page = `<!doctype html>
<html lang="ko"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>시험 쪽</title>
<style>#report { white-space: pre; }</style>
<script>console.log('읽는 중');</script>
</head><body>
<label for="field">값</label> <input id="field" value="12" inputmode="decimal">
<button id="go" type="button">계산</button>
<dialog id="result"><p id="report"></p><button id="ok" type="button">OK</button></dialog>
<script>
const field = document.getElementById('field');
const dialog = document.getElementById('result');
field.addEventListener('input', () => console.log('입력 ' + field.value));
// Without preventDefault the same key press would go on to the dialog's OK button and close it.
field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
        event.preventDefault();
        show();
    }
});
document.getElementById('go').addEventListener('click', show);
document.getElementById('ok').addEventListener('click', () => dialog.close());
function show() {
    document.getElementById('report').textContent = '값: ' + field.value + '\\n둘째 줄';
    dialog.showModal();
    document.getElementById('ok').focus();
}
</script>
</body></html>`;

function check(condition, what) {
    if (!condition)
        throw new Error(what);
}

function checkEqual(actual, expected, what) {
    check(JSON.stringify(actual) === JSON.stringify(expected),
        `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

const dialogOpen = () => document.getElementById('result').open;

// At a phone's size: the page's size, the pointer, and a tap where the engine has touch.
async function checkPhone(engine, url, width, height) {
    checkEqual(await engine.evaluate(() => [innerWidth, innerHeight]), [width, height],
        'phone viewport');
    const coarse = await engine.evaluate(() => matchMedia('(pointer: coarse)').matches);
    checkEqual(coarse, engine.supports.touch, 'coarse pointer on a phone');
    if (engine.supports.touch) {
        await engine.goto(`${url}/page.html`);
        await engine.tap('#go');
        check(await engine.evaluate(dialogOpen), 'a tap on the button opens no dialog');
        await engine.tap('#ok');
        check(!(await engine.evaluate(dialogOpen)), 'a tap on OK leaves the dialog open');
    }
}

async function exercise(engine, url, notes) {
    await engine.goto(`${url}/page.html`);
    checkEqual(await engine.evaluate('document.title'), '시험 쪽', 'title');
    checkEqual(await engine.evaluate(() => [innerWidth, innerHeight]), [800, 600], 'viewport');
    checkEqual(await engine.attribute('#field', 'inputmode'), 'decimal', 'attribute');

    await engine.type('#field', '-3.5', { replace: true });
    checkEqual(await engine.evaluate(() => document.getElementById('field').value), '-3.5',
        'typed value');
    await engine.type('#field', '7');
    checkEqual(await engine.evaluate(() => document.getElementById('field').value), '-3.57',
        'value typed after the end');
    await engine.press('Enter');
    check(await engine.evaluate(dialogOpen), 'Enter in the field opens no dialog');
    checkEqual(await engine.focused(), 'ok', 'focus in the dialog');
    checkEqual(await engine.text('#report'), '값: -3.57\n둘째 줄', 'dialog text');
    if (engine.supports.keyActivatesButtons) {
        await engine.press('Enter');
        check(!(await engine.evaluate(dialogOpen)), 'Enter on OK leaves the dialog open');
    } else {
        notes.push('Enter on a focused button does not click it');
        await engine.click('#ok');
    }

    await engine.evaluate(() => document.getElementById('field').focus());
    await engine.press('Tab');
    checkEqual(await engine.focused(), 'go', 'focus after Tab');
    await engine.press('Shift+Tab');
    checkEqual(await engine.focused(), 'field', 'focus after Shift+Tab');
    await engine.click('#go');
    check(await engine.evaluate(dialogOpen), 'a click on the button opens no dialog');
    await engine.click('#ok');
    check(!(await engine.evaluate(dialogOpen)), 'a click on OK leaves the dialog open');

    await engine.type('#field', '', { replace: true });
    const messages = await engine.consoleMessages();
    const typed = ['입력 -', '입력 -3', '입력 -3.', '입력 -3.5', '입력 -3.57', '입력 '];
    checkEqual(messages.filter((message) => message !== '읽는 중'), typed, 'console messages');
    if (engine.supports.consoleDuringLoad)
        checkEqual(messages[0], '읽는 중', 'console message during the load');
    else
        notes.push('console messages from before the load ends are not seen');

    const screenshot = join(tmpdir(), `engines-test-${engine.name}-${process.pid}.png`);
    await engine.screenshot(screenshot);
    const png = readFileSync(screenshot);
    rmSync(screenshot);
    checkEqual(png.subarray(1, 4).toString('latin1'), 'PNG', 'screenshot format');

    const [phoneWidth, phoneHeight] = engine.supports.narrowViewport ? [360, 740] : [600, 740];
    if (!engine.supports.narrowViewport)
        notes.push('no viewport narrower than about 450 px');
    const phone = { mobile: true, hasTouch: true };
    if (engine.supports.resizing) {
        await engine.setViewport(phoneWidth, phoneHeight, phone);
        await checkPhone(engine, url, phoneWidth, phoneHeight);
    } else {
        notes.push('its size is set when it starts');
        const resized = await engine.setViewport(phoneWidth, phoneHeight, phone)
            .then(() => true, () => false);
        check(!resized, 'a new size taken after the start');
        const started = await openEngine(engine.name,
            { width: phoneWidth, height: phoneHeight, ...phone });
        try {
            await checkPhone(started, url, phoneWidth, phoneHeight);
        } finally {
            await started.close();
        }
    }
    if (!engine.supports.touch)
        notes.push('no touch emulation: the pointer stays fine');

    if (engine.supports.accessibility) {
        const snapshot = await engine.accessibilitySnapshot();
        const nodes = [];
        const walk = (node) => { nodes.push(node); (node.children ?? []).forEach(walk); };
        walk(snapshot);
        check(nodes.some((node) => node.role === 'textbox' && node.name === '값'),
            'the field has no accessible name 값');
    } else {
        notes.push('no accessibility tree');
    }

    if (engine.supports.offline) {
        await engine.setOffline(true);
        const failed = await engine.goto(`${url}/page.html`).then(() => false, () => true);
        await engine.setOffline(false);
        check(failed, 'a page loaded while offline');
    } else {
        notes.push('no offline mode (stop the server instead)');
    }
    if (!engine.supports.throttling)
        notes.push('no network or CPU throttling');
}

const folder = mkdtempSync(join(tmpdir(), 'engines-test-'));
const server = await serveFolder(folder, { extraFiles: { '/page.html': page } });
const chosen = process.argv.length > 2 ? process.argv.slice(2) : engines;
let passed = 0;
let failed = 0;
for (const name of chosen) {
    const began = Date.now();
    const notes = [];
    let engine;
    try {
        engine = await openEngine(name, { width: 800, height: 600 });
        await exercise(engine, server.url, notes);
        ++passed;
        console.log(`PASS ${name} (${engine.version}): started in ${engine.startMs} ms, all in ` +
            `${Date.now() - began} ms${notes.length ? `; note: ${notes.join('; ')}` : ''}`);
    } catch (error) {
        ++failed;
        console.log(`FAIL ${name}${engine ? ` (${engine.version})` : ''}: ${error.stack}`);
    } finally {
        await engine?.close();
    }
}
server.close();
rmSync(folder, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exitCode = failed === 0 ? 0 : 1;
