// Numbers as the core's report writes them (number/NumberToText.h), for the numbers that the page
// formats itself from the core's floats and ints.

// QString::number(value, 'g', 6) of Qt 5: six significant digits, halves of the value's exact
// decimal expansion away from zero (toExponential rounds the exact value so), trailing zeros and
// a trailing point dropped; the exponent form, with at least two exponent digits, where the
// rounded value is below 0.0001 or at least 1e6.
function numberText(value) {
  if (Number.isNaN(value))
    return 'nan';
  if (!Number.isFinite(value))
    return value < 0 ? '-inf' : 'inf';
  if (value === 0)
    return '0';
  const sign = value < 0 ? '-' : '';
  const [mantissa, exponentText] = Math.abs(value).toExponential(5).split('e');
  const exponent = Number(exponentText);
  const digits = mantissa.replace('.', '');
  const withoutZeros = (text) =>
    (text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text);
  if (exponent < -4 || exponent >= 6) {
    const magnitude = String(Math.abs(exponent)).padStart(2, '0');
    return `${sign}${withoutZeros(mantissa)}e${exponent < 0 ? '-' : '+'}${magnitude}`;
  }
  const decimal = exponent >= 0
    ? `${digits.slice(0, exponent + 1)}.${digits.slice(exponent + 1)}`
    : `0.${'0'.repeat(-exponent - 1)}${digits}`;
  return sign + withoutZeros(decimal);
}

// Points as the report writes them: an int as its digits, a float as numberText does.
function pointsText(points, isInt) {
  return isInt ? String(points) : numberText(points);
}
