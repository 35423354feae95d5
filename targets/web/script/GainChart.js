// The chart of what each point buys, as an inline SVG: the best increase for every budget from 0
// points as a step line, and the search's purchases in their order as marked points on a line of
// their own, each at the points spent so far and the increase after it. Its numbers are also a
// table below it (gainTable), for reading without the picture.

const svgNamespace = 'http://www.w3.org/2000/svg';
// The drawing's own units; the SVG scales to the width it is given.
const chartBox = { width: 320, height: 200, left: 48, right: 12, top: 12, bottom: 40 };

function svgElement(name, attributes, text) {
  const element = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes))
    element.setAttribute(key, String(value));
  if (text !== undefined)
    element.textContent = text;
  return element;
}

// bestByBudget[b]: the best increase within b points; purchases: { spent, increase } in order.
function gainChart(bestByBudget, purchases) {
  const lastBudget = Math.max(bestByBudget.length - 1, ...purchases.map((p) => p.spent));
  const axes = chartAxes(lastBudget,
    [...bestByBudget, ...purchases.map((purchase) => purchase.increase)]);
  const { width, height, left, right, top, bottom } = chartBox;
  const x = (value) => positionOn(axes.x, value, left, width - right).toFixed(1);
  const y = (value) => positionOn(axes.y, value, height - bottom, top).toFixed(1);
  const svg = svgElement('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img',
    'aria-label': '사용한 포인트에 따른 최종뎀 증가량(%) 차트: 포인트마다 최적 배분의 증가량과, ' +
      '검색이 레벨을 산 순서대로의 증가량', class: 'chart' });
  for (const tick of axes.x.ticks) {
    svg.append(svgElement('line', { x1: x(tick), x2: x(tick), y1: top, y2: height - bottom,
      class: 'grid' }));
    svg.append(svgElement('text', { x: x(tick), y: height - bottom + 14,
      'text-anchor': 'middle' }, numberText(tick)));
  }
  for (const tick of axes.y.ticks) {
    svg.append(svgElement('line', { x1: left, x2: width - right, y1: y(tick), y2: y(tick),
      class: 'grid' }));
    svg.append(svgElement('text', { x: left - 4, y: y(tick), 'text-anchor': 'end',
      'dominant-baseline': 'middle' }, numberText(tick)));
  }
  svg.append(svgElement('text', { x: (left + width - right) / 2, y: height - 6,
    'text-anchor': 'middle' }, '사용한 포인트'));
  svg.append(svgElement('text', { x: 12, y: (top + height - bottom) / 2, 'text-anchor': 'middle',
    transform: `rotate(-90 12 ${(top + height - bottom) / 2})` }, '최종뎀 증가량 (%)'));

  // The step line: flat from each budget to the next, where the best value may rise.
  let path = '';
  for (const [budget, value] of bestByBudget.entries()) {
    if (!Number.isFinite(value)) {
      path += ' ';
      continue;
    }
    const drawn = path.length > 0 && !path.endsWith(' ');
    path += drawn ? `H${x(budget)}V${y(value)}` : `M${x(budget)} ${y(value)}`;
  }
  svg.append(svgElement('path', { d: path.trim(), class: 'best' }));
  const finite = purchases.filter((purchase) => Number.isFinite(purchase.increase));
  if (finite.length > 0) {
    const start = Number.isFinite(bestByBudget[0]) ? [`${x(0)},${y(bestByBudget[0])}`] : [];
    svg.append(svgElement('polyline', { class: 'search', points: [...start,
      ...finite.map((purchase) => `${x(purchase.spent)},${y(purchase.increase)}`)].join(' ') }));
    for (const purchase of finite) {
      svg.append(svgElement('circle', { cx: x(purchase.spent), cy: y(purchase.increase), r: 3,
        class: 'search' }));
    }
  }
  return svg;
}

// The chart's numbers as a table: a row for each budget at which the best value changes or the
// search bought a level, with the best increase there and the search's increase after its purchase.
function gainTable(bestByBudget, purchases) {
  const bySpent = new Map(purchases.map((purchase) => [purchase.spent, purchase.increase]));
  const budgets = new Set(bySpent.keys());
  for (const [budget, value] of bestByBudget.entries()) {
    if (budget === 0 || !Object.is(value, bestByBudget[budget - 1]))
      budgets.add(budget);
  }
  const percent = (value) => (value === undefined ? '' : `${numberText(value)}%`);
  const best = (budget) => bestByBudget[Math.min(budget, bestByBudget.length - 1)];
  return [...budgets].sort((a, b) => a - b)
    .map((budget) => [String(budget), percent(best(budget)), percent(bySpent.get(budget))]);
}
