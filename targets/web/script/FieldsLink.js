// The twelve texts in a link: #fields= and the texts as JSON, percent-encoded, so that any text
// comes back exactly, lone surrogates too (JSON.stringify escapes them).

const linkPrefix = '#fields=';

// The texts that the JSON holds, where it holds exactly count strings; otherwise null.
function textsFromJson(json, count) {
  try {
    const texts = JSON.parse(json);
    if (Array.isArray(texts) && texts.length === count &&
        texts.every((text) => typeof text === 'string'))
      return texts;
  } catch {
    // not the page's texts
  }
  return null;
}

// The texts that an address's fragment carries, or null where it carries none.
function textsFromFragment(fragment, count) {
  if (!fragment.startsWith(linkPrefix))
    return null;
  try {
    return textsFromJson(decodeURIComponent(fragment.slice(linkPrefix.length)), count);
  } catch {
    return null;
  }
}

function linkTo(address, texts) {
  return address + linkPrefix + encodeURIComponent(JSON.stringify(texts));
}
