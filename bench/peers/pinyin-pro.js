// Converts the file named on the command line with pinyin-pro: tone marks,
// its default phrase resolution, readings separated by spaces. The whole text
// goes through one call, as a user converting a book would do it.
// Resolves the package from NODE_PATH (the scratch folder's node_modules).
'use strict';
const fs = require('fs');
const { pinyin } = require('pinyin-pro');

const text = fs.readFileSync(process.argv[2], 'utf8');
const out = pinyin(text, { toneType: 'symbol', type: 'string', separator: ' ' });
fs.writeFileSync(1, out);
