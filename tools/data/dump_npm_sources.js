// Dumps the character and phrase readings of the npm packages pinyin-pro and
// pinyin (hotoo) as one JSON object, so that the table builder (python) reads
// every source the same way. Usage: node dump_npm_sources.js NODE_MODULES OUT.json
'use strict';
const fs = require('fs');
const path = require('path');

const modules = process.argv[2];
const out = process.argv[3];
const { polyphonic } = require(path.join(modules, 'pinyin-pro'));

// pinyin (hotoo) ships its tables inside one bundle: evaluate just the part
// that defines `dict` and `phrases_dict`.
function loadHotoo() {
  const file = path.join(modules, 'pinyin', 'lib', 'cjs', 'pinyin.js');
  const src = fs.readFileSync(file, 'utf8');
  const end = src.indexOf('\nfunction _classCallCheck');
  if (end < 0) throw new Error('unexpected layout of ' + file);
  const body = src.slice(0, end).replace("'use strict';", '')
      .replace(/Object\.defineProperty\(exports[^\n]*\n/, '');
  return new Function(body + '\nreturn { dict, phrases_dict };')();
}

const pinyinPro = {};
const hotooChars = {};
const hotoo = loadHotoo();
// The ideographic zero, the unified ideographs and the compatibility block.
const codePoints = [0x3007];
for (let cp = 0x3400; cp <= 0x9fff; cp++) codePoints.push(cp);
for (let cp = 0xf900; cp <= 0xfaff; cp++) codePoints.push(cp);
for (const cp of codePoints) {
  const ch = String.fromCodePoint(cp);
  const readings = polyphonic(ch, { type: 'array', toneType: 'symbol' })[0];
  if (readings && readings.length && readings[0] !== ch) pinyinPro[ch] = readings;
  if (hotoo.dict[cp]) hotooChars[ch] = hotoo.dict[cp].split(',');
}
const hotooPhrases = {};
for (const [word, syllables] of Object.entries(hotoo.phrases_dict)) {
  hotooPhrases[word] = syllables.map((alternatives) => alternatives[0]);
}
fs.writeFileSync(out, JSON.stringify({ pinyinPro, hotooChars, hotooPhrases }));
