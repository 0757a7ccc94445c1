// Every browser test of the page in one process and one browser: the tests
// of each file a suite of their own, one after the other, and the suites
// side by side, each in its own window. A file also runs alone:
// node --test web/tests/typing.test.js.
'use strict';
const {describe} = require('node:test');

const suites = ['examples', 'typing', 'controls', 'panel', 'page_keys', 'handouts', 'links', 'practice'];

describe('the web page', {concurrency: suites.length}, () => {
    for (const name of suites) describe(name, {concurrency: 1}, () => require(`./${name}.test.js`));
});
