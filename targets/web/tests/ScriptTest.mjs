// The page script's plain functions (targets/web/script), loaded under node as the page loads
// them, as scripts in one global scope: the numbers it formats itself written exactly as the core
// writes them, for the core's own texts of thousands of numbers (NumberTexts.cpp); the link's
// texts back exactly and malformed links refused; the sentence that compares the search's answer
// with the best; the chart's axes and the table of its numbers.
//   node ScriptTest.mjs <targets/web/script> <statcalc-number-texts.js>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { createContext, runInContext } from 'node:vm';

const [scriptFolder, numberTexts] = process.argv.slice(2);
const page = createContext({});
for (const file of ['NumberText.js', 'FieldsLink.js', 'Comparison.js', 'ChartScale.js',
    'GainChart.js'])
    runInContext(readFileSync(join(scriptFolder, file), 'utf8'), page, { filename: file });
const { numberText, pointsText, textsFromJson, textsFromFragment, linkTo, comparisonSentence,
    axisFor, positionOn, chartAxes, gainTable } = runInContext(`({ numberText, pointsText,
    textsFromJson, textsFromFragment, linkTo, comparisonSentence, axisFor, positionOn, chartAxes,
    gainTable })`, page);

// Arrays made in the scripts' own context, compared as plain data.
const sameData = (actual, expected, what) =>
    assert.deepEqual(JSON.parse(JSON.stringify(actual)), expected, what);
const doubleOf = (hex) => new DataView(new BigUint64Array([BigInt(`0x${hex}`)]).buffer)
    .getFloat64(0, true);
const float = (value) => Math.fround(value);

test('numbers as the core writes them, for every number the core wrote', () => {
    const lines = execFileSync(process.execPath, [numberTexts], { maxBuffer: 1 << 26 })
        .toString().trim().split('\n');
    assert.ok(lines.length > 12000, `${lines.length} numbers`);
    const wrong = lines.map((line) => line.split('\t'))
        .filter(([hex, text]) => numberText(doubleOf(hex)) !== text)
        .map(([hex, text]) => `${hex} ${doubleOf(hex)}: ${numberText(doubleOf(hex))}, not ${text}`);
    assert.deepEqual(wrong.slice(0, 20), []);
});

test('the forms of the report, by known texts', () => {
    const known = [[float(16.39), '16.39'], [float(9.38), '9.38'], [16777216, '1.67772e+07'],
        [1234565, '1.23457e+06'], [100000.5, '100001'], [999999.5, '1e+06'], [999999, '999999'],
        [0.0001, '0.0001'], [0.00001, '1e-05'], [1e100, '1e+100'], [-0, '0'], [-2.5, '-2.5'],
        [Infinity, 'inf'], [-Infinity, '-inf'], [NaN, 'nan'], [float(0.1), '0.1']];
    for (const [value, text] of known)
        assert.equal(numberText(value), text, `${value}`);
    assert.equal(pointsText(1234567, true), '1234567');
    assert.equal(pointsText(1234567, false), '1.23457e+06');
    assert.equal(pointsText(-3, true), '-3');
});

test('a link carries any twelve texts exactly, and malformed ones are refused', () => {
    const texts = ['데미지 12.5', '😀', '\uD800', 'x\uDC00', '#fields=', '"]}\\', '%41%',
        '<img src=x onerror="pwned=1">', ' \u00a0 ', '\u0000', '+1e3', ''];
    const link = linkTo('https://example.org/calc/index.html', texts);
    assert.ok(link.startsWith('https://example.org/calc/index.html#fields=%5B%22'));
    const fragment = link.slice(link.indexOf('#'));
    sameData(textsFromFragment(fragment, 12), texts);
    sameData(textsFromJson(JSON.stringify(texts), 12), texts);
    for (const bad of ['#fields=%E0%A4%A', '#fields=not json', '#other=[]', '',
        `#fields=${encodeURIComponent(JSON.stringify(texts.slice(1)))}`,
        `#fields=${encodeURIComponent('{"length":12}')}`,
        `#fields=${encodeURIComponent(JSON.stringify([...texts.slice(1), 1]))}`])
        assert.equal(textsFromFragment(bad, 12), null, bad);
    assert.equal(textsFromJson(null, 12), null);
});

test('the comparison in one sentence, the shortfall as the report writes percent', () => {
    assert.equal(comparisonSentence(true, 0), '이 배분이 최선입니다.');
    assert.equal(comparisonSentence(false, float(0.38)),
        '검색한 배분은 최선보다 최종뎀 증가량이 0.38%p 적습니다.');
    assert.equal(comparisonSentence(false, float(7.9)),
        '검색한 배분은 최선보다 최종뎀 증가량이 7.9%p 적습니다.');
    assert.equal(comparisonSentence(false, float(12345.67)),
        '검색한 배분은 최선보다 최종뎀 증가량이 12345.7%p 적습니다.');
});

test('the chart\'s axes end on round ticks that cover every finite value', () => {
    for (const [low, high] of [[0, 9.38], [0, 750], [-3.5, 12], [0, 0], [0, 0.07], [0, 1e7]]) {
        const axis = axisFor(low, high, 5);
        assert.ok(axis.min <= low && axis.max >= high && axis.max > axis.min, `${low} ${high}`);
        assert.equal(axis.ticks[0], axis.min);
        assert.equal(axis.ticks[axis.ticks.length - 1], axis.max);
        const step = axis.ticks[1] - axis.ticks[0];
        const power = 10 ** Math.floor(Math.log10(step));
        assert.ok([1, 2, 5, 10].some((factor) => Math.abs(step - factor * power) < power * 1e-9),
            `a round step ${step}`);
        assert.ok(axis.ticks.length >= 3 && axis.ticks.length <= 12, `${axis.ticks.length} ticks`);
    }
    const axes = chartAxes(5, [0, 1.5, NaN, 9.38, Infinity, -Infinity]);
    assert.deepEqual([axes.x.min, axes.x.max, axes.y.min, axes.y.max], [0, 5, 0, 10]);
    assert.equal(positionOn(axes.y, 0, 160, 12), 160);
    assert.equal(positionOn(axes.y, 10, 160, 12), 12);
    assert.equal(positionOn(axes.x, 2.5, 48, 308), 178);
});

test('the chart\'s numbers: a row where the best value changes or the search bought', () => {
    const best = [0, 2.5, 2.5, 4.25, 4.25, 9.38].map(float);
    const purchases = [{ spent: 1, increase: float(2.5) }, { spent: 4, increase: float(3) }];
    sameData(gainTable(best, purchases), [['0', '0%', ''], ['1', '2.5%', '2.5%'],
        ['3', '4.25%', ''], ['4', '4.25%', '3%'], ['5', '9.38%', '']]);
    // The search may buy past the last budget, where buying everything was paid.
    sameData(gainTable([0, 1], [{ spent: 3, increase: 1 }]),
        [['0', '0%', ''], ['1', '1%', ''], ['3', '1%', '1%']]);
});
