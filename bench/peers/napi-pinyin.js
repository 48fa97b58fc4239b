// Converts the file named on the command line with @napi-rs/pinyin in phrase
// mode: tone marks, contextual phrase readings, readings separated by spaces,
// non-Han text kept. The whole text goes through one call.
// Resolves the package from NODE_PATH (the scratch folder's node_modules).
'use strict';
const fs = require('fs');
const { pinyinString } = require('@napi-rs/pinyin');

const WITH_TONE = 1;  // PINYIN_STYLE.WithTone (a const enum, not exported at run time)
const text = fs.readFileSync(process.argv[2]);
const out = pinyinString(text, { style: WITH_TONE, segment: true, segmenter: 'phrase', separator: ' ' });
fs.writeFileSync(1, out);
