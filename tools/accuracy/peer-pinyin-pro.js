// The same measurement with pinyin-pro and its complete word data, to set
// beside ours: the reading pinyin-pro gives the marked character of every
// sentence, compared with its label. Prints one line per split as
// `orvalis-accuracy --tsv` does: SPLIT, sentences, correct.
//
//   node peer-pinyin-pro.js NODE_MODULES SPLIT...
//
// NODE_MODULES holds pinyin-pro and @pinyin-pro/data (tools/data/regenerate.sh
// installs both in its scratch folder). SPLIT as for orvalis-accuracy.
'use strict';
const fs = require('fs');
const path = require('path');

const modules = process.argv[2];
const { pinyin, addDict } = require(path.join(modules, 'pinyin-pro'));
addDict(require(path.join(modules, '@pinyin-pro', 'data', 'dist', 'complete.js')));

const MARK = '\u2581';

function parseSplit(arg) {
  let prefix = arg;
  let part = 'all';
  const m = /^(.*):(all|even|odd)$/.exec(arg);
  if (m) [prefix, part] = [m[1], m[2]];
  if (fs.existsSync(prefix) && fs.statSync(prefix).isDirectory()) prefix = path.join(prefix, 'dev');
  return { prefix, part };
}

function lines(file) {
  const text = fs.readFileSync(file, 'utf8');
  const out = text.split('\n').map((l) => l.replace(/\r$/, ''));
  if (out.length && out[out.length - 1] === '') out.pop();
  return out;
}

// pinyin-pro's numbered form (lü4, de0) in the tables' form (lv4, de5).
function stored(reading) {
  if (!reading) return null;
  const r = reading.replace(/ü/g, 'v');
  return /0$/.test(r) ? r.slice(0, -1) + '5' : r;
}

for (const arg of process.argv.slice(3)) {
  const { prefix, part } = parseSplit(arg);
  const sentences = lines(prefix + '.sent');
  const labels = lines(prefix + '.lb');
  let total = 0;
  let correct = 0;
  sentences.forEach((s, n) => {
    if ((part === 'even' && n % 2) || (part === 'odd' && !(n % 2))) return;
    const a = s.indexOf(MARK);
    const b = s.indexOf(MARK, a + 1);
    const text = s.slice(0, a) + s.slice(a + 1, b) + s.slice(b + 1);
    const readings = pinyin(text, { type: 'array', toneType: 'num' });
    const at = [...s.slice(0, a)].length;
    const got = readings.length === [...text].length ? stored(readings[at]) : null;
    total += 1;
    if (got === labels[n].trim().replace('u:', 'v')) correct += 1;
  });
  console.log(`${arg}\t${total}\t${correct}`);
}
