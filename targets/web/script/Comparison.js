// The sentence that compares the search's answer with the best allocation of the same points.

function comparisonSentence(searchIsBest, shortfall) {
  if (searchIsBest)
    return '이 배분이 최선입니다.';
  const points = numberText(shortfall);
  return `검색한 배분은 최선보다 최종뎀 증가량이 ${points}%p 적습니다.`;
}
