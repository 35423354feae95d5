// The gain chart's axes: each a range that begins and ends on a round tick, the ticks 1, 2 or 5
// times a power of ten apart, about as many as asked for.

function axisFor(low, high, tickCount) {
  if (!(high > low))
    high = low + 1;
  const rough = (high - low) / tickCount;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((factor) => factor * power).find((size) => size >= rough);
  const first = Math.floor(low / step);
  const last = Math.ceil(high / step);
  const ticks = [];
  for (let tick = first; tick <= last; tick++)
    ticks.push(tick * step);
  return { min: first * step, max: last * step, ticks };
}

// Where a value falls on an axis drawn from start to end (in either direction).
function positionOn(axis, value, start, end) {
  return start + ((value - axis.min) / (axis.max - axis.min)) * (end - start);
}

// The axes for the chart: points from 0 to the last budget, the increase from 0 (or the lowest
// value, if below) to the highest value; values that are not finite are not drawn.
function chartAxes(lastBudget, values) {
  const finite = values.filter(Number.isFinite);
  return {
    x: axisFor(0, Math.max(lastBudget, 1), 5),
    y: axisFor(Math.min(0, ...finite), Math.max(0, ...finite), 4),
  };
}
