// Uses the page as a person would, in headless Chromium: for each case of the table it clicks into
// every field, replaces its text by typing, clicks the case's button, reads the result box and
// dismisses it with a click on "OK". Every box must be titled "결과", have the one button "OK" and
// show the case's report to the last character: the table holds the desktop build's reports,
// which its ReportCasesTest checks. Also saves screenshots of the window and of a box.
//   node PageTest.mjs <build-web folder> <cases.json> <screenshot folder>
//
// Where things are, and the box's text, it reads as a screen reader does: the page's "Enable
// Screen Reader" button makes Qt mirror its widgets as HTML elements, placed under them and
// named by the widgets' object names. The clicks and keys go to the window itself.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { openBrowser, serveFolder, waitFor } from './Browser.mjs';

const [folder, casesFile, screenshotFolder] = process.argv.slice(2);
const cases = JSON.parse(readFileSync(casesFile, 'utf8'));
// The fields in the form's focus order, by the suffix of their object names (lineEdit_<suffix>).
const fieldSuffixes = ['Dmg', 'Boss', 'Def', 'Cri', 'CDmg', 'HCri', 'HCDmg', 'HDef', 'HDmg',
    'HBoss', 'StatPoint', 'TDef'];

// In the page: every element below the document, through Qt's shadow roots.
const helpers = `
    window.statcalcElements = () => {
        const found = [];
        const walk = (root) => {
            for (const element of root.querySelectorAll('*')) {
                found.push(element);
                if (element.shadowRoot)
                    walk(element.shadowRoot);
            }
        };
        walk(document);
        return found;
    };
    // The centre of the element whose id (Qt's object names joined by dots) ends in .name.
    window.statcalcCentre = (name) => {
        const element = statcalcElements().find((e) => e.id && e.id.endsWith('.' + name));
        if (!element)
            return null;
        const box = element.getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    };
    // The open result box: the Qt window with a title bar, its title, its buttons and its text.
    window.statcalcBox = () => {
        const windows = statcalcElements().filter((e) => e.classList.contains('qt-window') &&
            e.querySelector('.title-bar') && e.isConnected && e.offsetParent !== null);
        if (windows.length !== 1)
            return null;
        const box = windows[0];
        const text = [...box.querySelectorAll('textarea')].map((e) => e.value)
            .find((value) => value.includes('\\n'));
        if (text === undefined)
            return null;
        const buttons = [...box.querySelectorAll('button')].filter((e) => e.id)
            .map((e) => {
                const r = e.getBoundingClientRect();
                return { text: e.textContent, x: r.left + r.width / 2, y: r.top + r.height / 2 };
            });
        return { title: box.querySelector('.title-bar').innerText.trim(), text, buttons };
    };
`;

async function click(page, { x, y }) {
    for (const type of ['mousePressed', 'mouseReleased'])
        await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
}

async function key(page, keyName, code, keyCode, modifiers = 0) {
    for (const type of ['rawKeyDown', 'keyUp'])
        await page.send('Input.dispatchKeyEvent',
            { type, key: keyName, code, windowsVirtualKeyCode: keyCode, modifiers });
}

async function typeText(page, text) {
    for (const character of text)
        await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character });
    for (const character of text)
        await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
}

async function centreOf(page, name) {
    const centre = await page.evaluate(`statcalcCentre(${JSON.stringify(name)})`);
    if (!centre)
        throw new Error(`no ${name} on the page`);
    return centre;
}

async function screenshot(page, file) {
    const clip = await page.evaluate(`(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        return { x: r.left - 20, y: r.top - 20, width: r.width + 40, height: r.height + 40, scale: 1 };
    })()`);
    const { data } = await page.send('Page.captureScreenshot', { format: 'png', clip });
    writeFileSync(file, Buffer.from(data, 'base64'));
}

const server = await serveFolder(folder);
const page = await openBrowser();
let passed = 0;
let failed = 0;
try {
    page.on('Runtime.exceptionThrown', ({ exceptionDetails }) => {
        console.error('exception in the page:',
            exceptionDetails.exception?.description ?? exceptionDetails.text);
    });
    await page.send('Emulation.setDeviceMetricsOverride',
        { width: 800, height: 600, deviceScaleFactor: 1, mobile: false });
    const start = Date.now();
    await page.send('Page.navigate', { url: `${server.url}/index.html` });
    await waitFor(page, `document.readyState === 'complete'`, 'the page');
    await page.evaluate(helpers);
    await waitFor(page, `statcalcElements().some((e) => e.textContent === 'Enable Screen Reader')`,
        'the window');
    console.log(`The window is shown ${Date.now() - start} ms after the page was asked for.`);
    await page.evaluate(`statcalcElements().find((e) => e.textContent === 'Enable Screen Reader').click()`);
    await waitFor(page, `statcalcCentre('lineEdit_TDef')`, 'the form\'s fields');

    for (const [index, entry] of cases.entries()) {
        for (const suffix of fieldSuffixes) {
            await click(page, await centreOf(page, `lineEdit_${suffix}`));
            await key(page, 'a', 'KeyA', 65, 2); // Ctrl+A selects the field's text,
            await key(page, 'Backspace', 'Backspace', 8); // which goes.
            await typeText(page, entry.fields[suffix] ?? '');
        }
        if (index === 2)
            await screenshot(page, join(screenshotFolder, 'web-window.png'));
        await click(page, await centreOf(page, entry.button));
        const box = await waitFor(page, 'statcalcBox()', 'the result box');
        if (index === 2)
            await screenshot(page, join(screenshotFolder, 'web-result.png'));
        const problems = [];
        if (box.title !== '결과')
            problems.push(`title ${JSON.stringify(box.title)}`);
        if (box.buttons.length !== 1 || box.buttons[0].text !== 'OK')
            problems.push(`buttons ${JSON.stringify(box.buttons.map((b) => b.text))}`);
        if (box.text !== entry.report)
            problems.push(`text\n  shown:    ${JSON.stringify(box.text)}\n  expected: ${JSON.stringify(entry.report)}`);
        if (problems.length === 0) {
            passed++;
            console.log(`PASS   ${entry.name}`);
        } else {
            failed++;
            console.log(`FAIL!  ${entry.name}: ${problems.join('; ')}`);
        }
        const ok = box.buttons.find((b) => b.text === 'OK') ?? box.buttons[0];
        if (!ok)
            throw new Error('the box has no button to close it');
        await click(page, ok);
        await waitFor(page, '!statcalcBox()', 'the box to close');
    }
} catch (error) {
    failed++;
    console.error(String(error));
    console.error(page.stderr().split('\n').slice(-30).join('\n'));
} finally {
    await page.close();
    server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed === cases.length ? 0 : 1);
