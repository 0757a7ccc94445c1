// Every screen at every wait of every exercise file in examples/, in the
// browser, equals the plain display's screen for the same input, row by row,
// and every cell's colours equal the screen model's; the panel beside it
// shows the text the display handed over.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

const examples_dir = path.join(web.repo, 'examples');
let browser, page;

before(async () => {
    browser = await web.use_browser();
    page = await web.open_page(browser);
});
after(async () => {
    await page.close();
    await web.release_browser();
});

for (const name of fs.readdirSync(examples_dir).filter(n => n.endsWith('.txt')).sort()) {
    test(name, async () => {
        const file = path.join(examples_dir, name);
        const plain = web.plain_screens(fs.readFileSync(file));
        // One key for each screen the plain display wrote, each a key wait.
        const model = web.twin_waits(file, Array(plain.length).fill(32));
        assert.strictEqual(model.length, plain.length + 1, 'the model ends after the last screen');

        const shown = [await web.choose(page, name), ...await web.send(page, plain.length)];
        for (let i = 0; i < plain.length; i++) {
            assert.strictEqual(shown[i].wait, 'key', `wait ${i + 1}`);
            assert.deepStrictEqual(shown[i].text, plain[i], `the text at wait ${i + 1}`);
            assert.strictEqual(web.cells_difference(shown[i].cells, model[i].cells), null,
                               `the cells at wait ${i + 1}`);
            assert.deepStrictEqual(shown[i].panel, web.shown_panel(model[i].panel),
                                   `the panel at wait ${i + 1}`);
        }
        assert.strictEqual(shown[plain.length].wait, 'end', 'input has ended after the last screen');
        assert.strictEqual(web.cells_difference(shown[plain.length].cells, model[plain.length].cells),
                           null, 'the final screen');
        assert.deepStrictEqual(shown[plain.length].panel, web.shown_panel(model[plain.length].panel),
                               'the final panel');
    });
}
