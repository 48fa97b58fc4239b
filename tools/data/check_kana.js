#!/usr/bin/env node
// Compares the kana table with the npm packages "wanakana" and "hepburn".
// An entry passes when either package gives the same romaji; the entries
// below depart from both on purpose. Exit status 1 on any other difference.
//
// usage: NODE_PATH=<folder with the packages> node check_kana.js TABLE.tsv
'use strict';
const fs = require('fs');
const wanakana = require('wanakana');
const hepburn = require('hepburn');

const DELIBERATE = {
    'を': 'modified Hepburn writes the particle as o',
    'ヲ': 'modified Hepburn writes the particle as o',
    'ゐ': 'modified Hepburn: i',
    'ヰ': 'modified Hepburn: i',
    'ゑ': 'modified Hepburn: e',
    'ヱ': 'modified Hepburn: e',
    'ヵ': 'small ka, read ka; neither package converts it',
    'ヶ': 'small ke, read ke; neither package converts it',
    'ゎ': 'small wa, read wa; neither package converts it',
    'ヮ': 'small wa, read wa; neither package converts it',
    'ヴェ': 've as in the modified Hepburn tables (wanakana vye, hepburn only ヴァ ヴィ)',
    'ヴォ': 'vo as in the modified Hepburn tables (wanakana vuo, hepburn only ヴァ ヴィ)',
};

const lines = fs.readFileSync(process.argv[2], 'utf8').split('\n').filter(Boolean);
let agreed = 0;
const failures = [];
for (const line of lines) {
    const [kana, romaji] = line.split('\t');
    const w = wanakana.toRomaji(kana);
    const h = hepburn.fromKana(kana).toLowerCase();
    if (romaji === w || romaji === h) {
        agreed++;
    } else if (DELIBERATE[kana]) {
        console.log(`  ${kana} ${romaji} (wanakana ${w}, hepburn ${h}): ${DELIBERATE[kana]}`);
    } else {
        failures.push(`${kana} ${romaji} (wanakana ${w}, hepburn ${h})`);
    }
}
console.log(`kana check: ${agreed} of ${lines.length} agree with wanakana or hepburn`);
for (const f of failures) console.log('  DIFFERS: ' + f);
process.exit(failures.length ? 1 : 0);
