// The page's own script, inlined into index.html by the build (Page.cmake) after the files it
// uses (NumberText.js, FieldsLink.js, Comparison.js, ChartScale.js, GainChart.js), and after the
// head's (CoreRequest.js), whose request it takes: it runs the core, shows the result, keeps and
// shares the texts and offers a new release.

// The fields in the order the core reads them: the document's, which is the focus order.
const fields = /** @type {HTMLInputElement[]} */ (
  [...document.querySelectorAll('#form input')]);
const byId = (id) => document.getElementById(id);
const problem = byId('problem');
const retry = byId('retry');
const result = /** @type {HTMLDialogElement} */ (byId('result'));

// Only Korean reaches the page; what went wrong in detail goes to the console.
const messages = {
  download: '계산기를 내려받지 못했습니다. 인터넷 연결을 확인한 뒤 다시 시도해 주세요.',
  start: '계산기를 내려받았지만 시작하지 못했습니다. 페이지를 새로 고쳐 주세요.',
  crashed: '계산기가 예기치 않게 멈췄습니다. 페이지를 새로 고쳐 주세요.',
};
function fail(kind, error) {
  console.error(error);
  byId('problemText').textContent = messages[kind];
  retry.textContent = kind === 'download' ? '다시 시도' : '새로 고침';
  retry.onclick = kind === 'download' ? () => { problem.hidden = true; loadCore(); }
    : () => location.reload();
  problem.hidden = false;
}

// The core: WebAssembly where the browser has it and the page is served (wasm, CoreRequest.js);
// JavaScript alone where it has none (Lockdown Mode, a browser without JIT) or the page comes from
// a file, from which nothing can be fetched. Both define statcalcCore, which starts the module.
// The cores' files are named for their content (Page.cmake). The page fetches the WebAssembly
// itself, so that a core that did not arrive and one that arrived but cannot start are told apart.
function loadScript(src) {
  return new Promise((loaded, failed) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = loaded;
    script.onerror = () => failed(new Error(`${src} did not load`));
    document.head.append(script);
  });
}
// The head's request the first time; after a failure, a new one.
async function downloadWasm() {
  const request = wasmRequest ?? fetch('@STATCALC_CORE_WASM@');
  wasmRequest = null;
  const response = await request;
  if (!response.ok)
    throw new Error(`@STATCALC_CORE_WASM@: ${response.status}`);
  return response.arrayBuffer();
}
// After the first frame with the form, which nothing of the core's may delay.
const firstFrame = new Promise((drawn) => requestAnimationFrame(() => setTimeout(drawn)));
async function startCore() {
  let bytes;
  try {
    [bytes] = await Promise.all([wasm ? downloadWasm() : undefined,
      loadScript(wasm ? '@STATCALC_CORE_SCRIPT@' : '@STATCALC_CORE_ASMJS@')]);
  } catch (error) {
    // The next click or "다시 시도" loads it again.
    core = null;
    fail('download', error);
    throw error;
  }
  try {
    if (bytes && !WebAssembly.validate(bytes))
      throw new Error('@STATCALC_CORE_WASM@ is no WebAssembly');
    return await /** @type {any} */ (window).statcalcCore({ wasm: bytes });
  } catch (error) {
    fail('start', error);
    throw error;
  }
}
// The one load of the core, however early the first click comes.
let core = null;
function loadCore() {
  core ??= startCore();
  return core;
}

// Writes the field texts into the core's memory as UTF-16 and runs the search that the number
// names; reads back the texts the core wrote (UTF-16) and the numbers of the click
// (WebEntry.cpp: a Float64Array of five for the click, seven a step, and the best increase by
// budget as a Float32Array). The module's memory may grow in each call, which replaces its views.
function search(module, searchNumber) {
  const texts = fields.map((field) => field.value);
  const units = texts.reduce((sum, text) => sum + text.length, 0);
  let at = module.core()._statcalc_field_texts(units) / 2;
  const written = module.core();
  for (const text of texts) {
    for (let i = 0; i < text.length; i++)
      written.HEAPU16[at++] = text.charCodeAt(i);
  }
  written.HEAP32.set(texts.map((text) => text.length), written._statcalc_field_lengths() / 4);
  if (!written._statcalc_search(searchNumber))
    throw new Error(`no search numbered ${searchNumber}`);
  const read = module.core();
  const doubles = (address, count) => read.HEAPF64.subarray(address / 8, address / 8 + count);
  const text = (index) => {
    const start = read._statcalc_text(index) / 2;
    return String.fromCharCode(...read.HEAPU16.subarray(start,
      start + read._statcalc_text_length(index)));
  };
  const [stepCount, debugCount, searchIsBest, shortfall, budgetCount] =
    doubles(read._statcalc_click(), 5);
  const stepNumbers = doubles(read._statcalc_steps(), stepCount * 7);
  const steps = [];
  for (let i = 0; i < stepNumbers.length; i += 7) {
    const [stat, bought, level, cost, pointsLeft, pointsAreInt, increaseAfter] =
      stepNumbers.subarray(i, i + 7);
    steps.push({ stat, bought: bought === 1, level, cost,
      pointsLeft: pointsText(pointsLeft, pointsAreInt === 1), increaseAfter });
  }
  const best = read._statcalc_best_by_budget() / 4;
  return {
    report: text(0),
    bestReport: text(1),
    debugMessages: Array.from({ length: debugCount }, (_, i) => text(2 + i)),
    steps,
    searchIsBest: searchIsBest === 1,
    shortfall,
    bestByBudget: [...read.HEAPF32.subarray(best, best + budgetCount)],
  };
}

// A table with a row of column heads and a row for each list of cells.
function table(heads, rows) {
  const row = (cells, tag) => {
    const tr = document.createElement('tr');
    for (const text of cells) {
      const cell = document.createElement(tag);
      if (tag === 'th')
        cell.scope = 'col';
      cell.textContent = text;
      tr.append(cell);
    }
    return tr;
  };
  const element = document.createElement('table');
  element.createTHead().append(row(heads, 'th'));
  const body = element.createTBody();
  for (const cells of rows)
    body.append(row(cells, 'td'));
  return element;
}

// A stat is named by the label of the field that takes its levels.
const statName = (stat) => /** @type {HTMLInputElement} */ (
  document.querySelector(`[data-stat="${stat}"]`)).labels[0].textContent;

// The levels bought, in the order the search bought them, as a table; or that none was.
function showSteps(steps) {
  const bought = steps.filter((step) => step.bought);
  if (bought.length === 0) {
    const none = document.createElement('p');
    none.textContent = '구매한 레벨이 없습니다.';
    byId('stepList').replaceChildren(none);
    return;
  }
  byId('stepList').replaceChildren(table(['순서', '스탯', '레벨', '비용', '남은 point'],
    bought.map((step, index) => [String(index + 1), statName(step.stat), String(step.level),
      String(step.cost), step.pointsLeft])));
}

// The best allocation of the same points, how the search's answer compares, and the chart of
// what each point buys with its numbers.
function showBest(click) {
  byId('bestReport').textContent = click.bestReport;
  byId('bestComparison').textContent = comparisonSentence(click.searchIsBest, click.shortfall);
  const purchases = [];
  let spent = 0;
  for (const step of click.steps.filter((bought) => bought.bought)) {
    spent += step.cost;
    purchases.push({ spent, increase: step.increaseAfter });
  }
  byId('chart').replaceChildren(gainChart(click.bestByBudget, purchases));
  byId('chartNumbers').replaceChildren(table(['포인트', '최적 배분', '검색'],
    gainTable(click.bestByBudget, purchases)));
}

// The result dialog's contents for a click, its disclosures closed.
function fillResult(click) {
  byId('report').textContent = click.report;
  showSteps(click.steps);
  showBest(click);
  for (const disclosure of result.querySelectorAll('details'))
    disclosure.open = false;
}

async function run(searchNumber) {
  let module;
  try {
    module = await loadCore();
  } catch {
    // The page already says so, with its button.
    return;
  }
  try {
    const click = search(module, searchNumber);
    // The desktop's debug lines, as Qt's debug stream writes a text: between double quotes.
    for (const message of click.debugMessages)
      console.log(`"${message}"`);
    fillResult(click);
    result.showModal();
  } catch (error) {
    fail('crashed', error);
  }
}
// Each button runs the search that the form's description gives it (data-search).
const searchNumbers = [...document.querySelectorAll('[data-search]')].map((button) => {
  const searchNumber = Number(/** @type {HTMLElement} */ (button).dataset.search);
  button.addEventListener('click', () => run(searchNumber));
  return searchNumber;
});

// The phone's Enter key goes on to the next field, and on the last one closes the keyboard.
for (const [index, field] of fields.entries()) {
  field.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing)
      return;
    event.preventDefault();
    if (index + 1 < fields.length)
      fields[index + 1].focus();
    else
      field.blur();
  });
}

// The texts are kept on the device as typed, and a link can carry them (FieldsLink.js). A link
// fills the form without touching the kept texts until the player types. Where storage is
// refused or missing, the page works as before. Whatever a link or the storage holds is only
// ever put into the fields as their text.
const storageKey = 'statcalc-fields';
function fill(texts) {
  for (const [index, field] of fields.entries())
    field.value = texts[index];
}
const currentTexts = () => fields.map((field) => field.value);
function keptTexts() {
  try {
    return textsFromJson(localStorage.getItem(storageKey), fields.length);
  } catch {
    return null;
  }
}
function keep() {
  try {
    localStorage.setItem(storageKey, JSON.stringify(currentTexts()));
  } catch {
    // a private window or a full quota: the texts live as long as the page
  }
}
const pageAddress = () => location.href.split('#')[0];
// Once the player types, the texts are the player's own: kept, and the link's address gone.
function typed() {
  keep();
  if (location.hash.startsWith(linkPrefix))
    history.replaceState(null, '', pageAddress());
}
function fillFromLink() {
  const texts = textsFromFragment(location.hash, fields.length);
  if (texts)
    fill(texts);
  return texts !== null;
}
if (!fillFromLink()) {
  const kept = keptTexts();
  if (kept)
    fill(kept);
}
addEventListener('hashchange', fillFromLink);
for (const field of fields)
  field.addEventListener('input', typed);

byId('clear').onclick = () => {
  fill(fields.map(() => ''));
  typed();
};
const shareNote = byId('shareNote');
byId('share').onclick = async () => {
  const link = linkTo(pageAddress(), currentTexts());
  try {
    await navigator.clipboard.writeText(link);
    shareNote.textContent = '링크를 복사했습니다.';
  } catch (error) {
    // No clipboard here, or refused: the link goes to the address bar instead.
    console.error(error);
    history.replaceState(null, '', link);
    shareNote.textContent = '주소창의 링크를 복사해 주세요.';
  }
};

// Puts a minus sign before the text of the field last typed into, or takes it away.
let lastField = fields[0];
for (const field of fields)
  field.addEventListener('focus', () => { lastField = field; });
const sign = byId('sign');
sign.addEventListener('pointerdown', (event) => event.preventDefault());
sign.onclick = () => {
  const text = lastField.value;
  lastField.value = text.startsWith('-') ? text.slice(1) : `-${text}`;
  typed();
  lastField.focus();
};

// A newer release, once its service worker has kept all its files, waits until every page of
// this one is closed; the page offers to switch now, which reloads it.
function offerUpdate(worker) {
  byId('update').hidden = false;
  byId('switch').onclick = () => {
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
    worker.postMessage('activate');
  };
}
async function keepForOffline() {
  const registration =
    await navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' });
  if (registration.waiting && navigator.serviceWorker.controller)
    offerUpdate(registration.waiting);
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller)
        offerUpdate(worker);
    });
  });
}

// The head has asked for the core (CoreRequest.js), so that it is there when a player taps; it
// is started once the first frame is drawn, and the service worker once the core has arrived, so
// that it finds the core in the HTTP cache.
const loaded = firstFrame.then(loadCore);
// One search as soon as the core has started, its result put into the closed dialog where nobody
// sees it: the browser compiles the core's code and the page's on their first run, which the
// player's first tap would otherwise wait for. A tap that came first has the dialog open.
function warmUp(module) {
  if (!result.open)
    fillResult(search(module, searchNumbers[0]));
}
loaded.then((module) => setTimeout(() => warmUp(module)), () => {});
if ('serviceWorker' in navigator)
  loaded.catch(() => {}).then(keepForOffline).catch((error) => console.error(error));
