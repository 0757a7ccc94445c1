// Writes the exercise files as a script for the page, as
// `const ipn_examples = [{name, text}, ...]` with each file's bytes as the
// char codes 0-255 of text. Usage: node embed_examples.js OUT FILE...
'use strict';
const fs = require('fs');
const path = require('path');

const [out, ...files] = process.argv.slice(2);
const examples = files.sort().map(f => ({
    name: path.basename(f),
    text: fs.readFileSync(f).toString('latin1')
}));
// No "</script>" may appear inside the page's inline script.
const json = JSON.stringify(examples).replace(/</g, '\\u003c');
const script = '// The exercise files, embedded when the page was built.\n' +
               'const ipn_examples = ' + json + ';\n';
// Written only when it changed, so that an unchanged page is not linked again.
if (!fs.existsSync(out) || fs.readFileSync(out, 'utf8') !== script) fs.writeFileSync(out, script);
