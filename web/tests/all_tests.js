// Browser tests of the page in one process and one browser: the tests of
// each file a suite of their own, one after the other, and the suites side
// by side, each in its own window. IPN_WEB_SUITES names the files to run,
// separated by commas (all of them when it is not set), so that the suite
// can be shared out over more than one process. A file also runs alone:
// node --test web/tests/typing.test.js.
'use strict';
const {describe} = require('node:test');

const every_suite = ['examples', 'typing', 'controls', 'panel', 'page_keys', 'handouts', 'links',
                     'practice', 'results'];
const suites = process.env.IPN_WEB_SUITES ? process.env.IPN_WEB_SUITES.split(',') : every_suite;

describe('the web page', {concurrency: suites.length}, () => {
    for (const name of suites) {
        if (!every_suite.includes(name)) throw new Error(`no suite ${name}`);
        describe(name, {concurrency: 1}, () => require(`./${name}.test.js`));
    }
});
