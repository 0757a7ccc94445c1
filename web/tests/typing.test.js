// Typing on the page: the line editor as on a terminal (Backspace, Ctrl-U,
// Enter, Ctrl-D, a line over the limit, a paste), and any key going on at a
// key wait. At every wait the page's screen and panel equal the screen model
// and the panel of the same keys given to the web display natively
// (web_twin).
'use strict';
const assert = require('node:assert');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

let browser, page;
before(async () => (browser = await web.use_browser()));
after(async () => {
    if (page) await page.close();
    await web.release_browser();
});

// The keys of a case: each string a run of typed characters, except the
// names of keys.
const named = new Set(['Enter', 'Backspace', 'Control+U', 'Control+D', 'Escape', 'ArrowLeft']);
const key_list = parts => parts.flatMap(p => (named.has(p) ? [p] : [...p]));

const long_line = 'a+'.repeat(42) + 'a'; // 85 bytes

// Each case: the keys typed at the prompt; the rows (1-based) it must show at
// the first wait after them; the kind of that wait.
const cases = [
    {name: 'a line and Enter', keys: ['(a+b)*c', 'Enter'],
     rows: {3: 'Enter input string:(a+b)*c', 4: ' Compressed string:(a+b)*c#', 5: 'Syntax correct'}},
    {name: 'Backspace takes back the last byte', keys: ['a+x', 'Backspace', 'b*c', 'Enter'],
     rows: {3: 'Enter input string:a+b*c', 4: ' Compressed string:a+b*c#'}},
    {name: 'Backspace on an empty line does nothing', keys: ['Backspace', 'Backspace', 'a', 'Enter'],
     rows: {4: ' Compressed string:a#'}},
    {name: 'Ctrl-U clears the line', keys: ['x+y*z', 'Control+U', 'a-b', 'Enter'],
     rows: {3: 'Enter input string:a-b', 4: ' Compressed string:a-b#'}},
    {name: 'keys without meaning in a line are passed over',
     keys: ['a', 'ArrowLeft', 'Escape', '+b', 'Enter'], rows: {4: ' Compressed string:a+b#'}},
    {name: 'a line over the limit', keys: [long_line, 'Enter'],
     rows: {5: 'Error 6, line too long'}},
    {name: 'Ctrl-D inside a line is passed over', keys: ['a^b', 'Control+D', 'Enter'],
     rows: {4: ' Compressed string:a^b#'}},
    {name: 'Ctrl-D on an empty line ends input', keys: ['Control+D'], wait: 'end'},
];

// Brings the page to the first wait of a new run, checks it against the
// model there, and returns the page and the model for these bytes (then
// spaces for the keys that follow).
async function start(bytes) {
    page = await web.restarted(browser, page);
    const model = web.twin_waits(null, [...bytes, ...Array(300).fill(32)]);
    check(await web.screen(page), model, 0);
    return {page, model};
}

function check(shown, model, i) {
    assert.strictEqual(shown.wait, model[i].wait, `the wait after ${i} bytes`);
    assert.strictEqual(web.cells_difference(shown.cells, model[i].cells), null,
                       `the cells after ${i} bytes`);
    assert.deepStrictEqual(shown.panel, web.shown_panel(model[i].panel), `the panel after ${i} bytes`);
}

// Goes on with a key at every key wait until the program waits for a line
// again (or has ended), checking every screen.
async function finish(page, model, at) {
    let shown = await web.screen(page);
    while (shown.wait === 'key') {
        [shown] = await web.send(page);
        check(shown, model, ++at);
    }
    assert.strictEqual(shown.wait, model[at].wait === 'end' ? 'end' : 'line');
}

for (const c of cases) {
    test(c.name, async () => {
        const keys = key_list(c.keys);
        const {page, model} = await start(keys.flatMap(web.bytes_of));
        let at = 0, shown;
        for (const part of c.keys) {
            if (part === long_line) {
                // Typed at once and checked at its end: one rest a key would
                // take a browser frame or two for each of its 85 keys.
                await page.keyboard.type(part);
                shown = await web.rest(page, page.waits + part.length);
                check(shown, model, (at += part.length));
                continue;
            }
            for (const key of key_list([part])) {
                const n = web.bytes_of(key).length;
                shown = await web.press(page, key, n);
                check(shown, model, (at += n));
            }
        }
        assert.strictEqual(shown.wait, c.wait || 'key');
        for (const [row, text] of Object.entries(c.rows || {}))
            assert.strictEqual(shown.text[row - 1], text, `row ${row}`);
        await finish(page, model, at);
    });
}

test('a pasted line is typed, its line end as Enter', async () => {
    const first = long_line + '\n', second = '(a+b)';
    // The keys: the first paste, a key at "Any key", the second paste.
    const keys = [...Buffer.from(long_line), 13, 32, ...Buffer.from(second)];
    const {page, model} = await start(keys);
    let shown = await web.paste(page, first);
    check(shown, model, first.length);
    assert.strictEqual(shown.text[4], 'Error 6, line too long');
    await web.send(page);
    shown = await web.paste(page, second);
    check(shown, model, keys.length);
    assert.strictEqual(shown.text[2], 'Enter input string:(a+b)');
});

test('any key goes on at a key wait; a modifier alone is no key', async () => {
    const line = key_list(['(a+b)*c', 'Enter']);
    // Nine actions and the prompt, each a key wait.
    const keys = ['x', 'Enter', ' ', 'Escape', 'ArrowUp', 'F1', 'Backspace', 'Delete', 'Control+U', 'Home'];
    const {page, model} = await start(line.flatMap(web.bytes_of));
    for (const key of line) await web.press(page, key, web.bytes_of(key).length);
    let at = line.length;
    for (const key of keys) {
        await web.press_key(page, 'Shift');
        check(await web.press(page, key), model, ++at);
    }
    assert.strictEqual((await web.screen(page)).wait, 'line');
});

// A character outside plain ASCII: the screen and the panel as the program
// shows them, but for the reason, which names the character the marked
// byte begins and the ASCII operator meant where there is one.
const named_characters = [
    {line: 'a×b−c', reason: 'The character × (U+00D7), outside plain ASCII,', ascii: '*'},
    {line: 'a - b − c', reason: 'The character − (U+2212), outside plain ASCII,', ascii: '-'},
    {line: 'a÷b', reason: 'The character ÷ (U+00F7), outside plain ASCII,', ascii: '/'},
    {line: 'ä+b', reason: 'The character ä (U+00E4), outside plain ASCII,'},
    {line: 'a+\u{1d465}', reason: 'The character \u{1d465} (U+1D465), outside plain ASCII,'},
];
test('a character outside plain ASCII is named, with the ASCII operator meant', async () => {
    for (const c of named_characters) {
        const bytes = [...Buffer.from(c.line)];
        const {page, model} = await start([...bytes, 13]);
        const shown = await web.paste(page, c.line + '\n');
        const want = web.shown_panel(model[bytes.length + 1].panel);
        assert.strictEqual(web.cells_difference(shown.cells, model[bytes.length + 1].cells), null);
        assert.deepStrictEqual({...shown.panel, step: ''}, {...want, step: ''}, c.line);
        const said = want.step.replace('A character outside plain ASCII', c.reason);
        assert.strictEqual(shown.panel.step, c.ascii ? said.replace(/Remove it\.$/,
                                                                    `Type ${c.ascii} in its place.`)
                                                     : said, c.line);
        assert.ok(shown.live.includes(shown.panel.step), `${c.line}: in the live region`);
        await finish(page, model, bytes.length + 1);
    }
});
