// Handouts from the page. The worksheet and the answer key the page opens
// equal the command line's HTML for the same lines: typed, from an exercise
// file, or made from a seed.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

let browser;
before(async () => (browser = await web.use_browser()));
after(() => web.release_browser());

// Makes a handout from the page's dialog, for the lines on the page or,
// given {count, seed}, for new ones; returns the document the new tab
// opened, as its bytes read as UTF-8.
async function handout(page, what, fresh) {
    await page.click('#handouts_button');
    if (fresh) {
        for (const [id, value] of [['new_count', fresh.count], ['new_seed', fresh.seed]]) {
            await page.$eval('#' + id, e => (e.value = ''));
            await page.type('#' + id, String(value));
        }
        assert.ok(await page.$eval('#of_new', e => e.checked), 'typing in the fields chooses new ones');
    } else {
        await page.click('#of_here');
    }
    const opened = new Promise(resolve => page.once('popup', resolve));
    await page.click(what === 'key' ? '#answer_key' : '#worksheet');
    const tab = await opened;
    const text = await page.evaluate(url => fetch(url).then(r => r.text()), tab.url());
    await tab.close();
    await page.click('#handouts_close');
    return text;
}

const handout_args = {worksheet: ['--worksheet', '--format', 'html'],
                      key: ['--steps', '--format', 'html']};

const long_line = 'a+'.repeat(42) + 'a'; // over the line's limit
const typed = ['a+b*c', '', '(a', long_line, '  x ^ y^z  ', 'a/(b-c)%d'];

// Each case sets a page up and says what the command line is given for the
// same lines.
const sources = [
    {name: 'the lines typed so far', async open() {
        const page = await web.open_page(browser);
        for (const line of typed) await web.type_line(page, line);
        await web.paste(page, 'q+r'); // no Enter: not a line yet
        return page;
    }, args: [], input: typed.join('\n') + '\n'},
    {name: 'an exercise file', async open() {
        const page = await web.open_page(browser);
        await web.choose(page, 'errors.txt');
        await web.send(page, 3);
        return page;
    }, args: [path.join(web.repo, 'examples', 'errors.txt')]},
    {name: 'the exercises loaded from a seed', async open() {
        const page = await web.open_page(browser);
        await page.click('#handouts_button');
        for (const [id, value] of [['new_count', '8'], ['new_seed', '42']]) {
            await page.$eval('#' + id, e => (e.value = ''));
            await page.type('#' + id, value);
        }
        await page.click('#new_load');
        await web.rest(page);
        assert.strictEqual(await page.$eval('#source', s => s.selectedOptions[0].textContent),
                           '8 exercises, seed 42');
        return page;
    }, args: ['--exercises', '8', '--seed', '42']},
    {name: 'lines pasted', async open() {
        const page = await web.open_page(browser);
        await web.paste(page, 'a+b\n(a+b)*c\na-b*c\n', 1);
        return page;
    }, args: [], input: 'a+b\n(a+b)*c\na-b*c\n'},
    {name: 'new exercises of a seed', open: () => web.open_page(browser),
     fresh: {count: 5, seed: '18446744073709551615'},
     args: ['--exercises', '5', '--seed', '18446744073709551615']},
];

for (const s of sources) {
    test('the worksheet and the answer key of ' + s.name + ' are the command line\'s', async () => {
        const page = await s.open();
        for (const what of ['worksheet', 'key'])
            assert.strictEqual(await handout(page, what, s.fresh),
                               web.native([...handout_args[what], ...s.args], s.input), what);
        await page.close();
    });
}

test('a line begun again by the switch of practice is in the handout once', async () => {
    const page = await web.open_page(browser);
    await web.type_line(page, 'a-b');
    await web.paste(page, 'c*d\n');
    await web.click(page, 'practice_switch');
    await web.click(page, 'practice_switch');
    assert.strictEqual(await handout(page, 'key'), web.native(handout_args.key, 'a-b\nc*d\n'));
    await page.close();
});

test('with no line typed yet the lines on the page are not offered', async () => {
    const page = await web.open_page(browser);
    const offer = async () => {
        await page.click('#handouts_button');
        const shown = await page.evaluate(() => [document.getElementById('here_text').textContent,
                                                 document.getElementById('of_here').disabled,
                                                 document.getElementById('of_new').checked]);
        await page.click('#handouts_close');
        return shown;
    };
    assert.deepStrictEqual(await offer(), ['the lines typed so far: none yet', true, true]);
    await web.type_line(page, 'a-b');
    assert.deepStrictEqual((await offer()).slice(0, 2), ['the lines typed so far (1)', false]);
    await page.close();
});

test('new exercises need a count from 1 to 1000 and a seed of 64 bits; else a notice', async () => {
    const page = await web.open_page(browser);
    let opened = 0;
    page.on('popup', () => opened++);
    await page.click('#handouts_button');
    for (const [count, seed] of [['0', '1'], ['1001', '1'], ['8', '18446744073709551616'], ['8', '-1'],
                                 ['8', ''], ['x', '1']]) {
        for (const [id, value] of [['new_count', count], ['new_seed', seed]])
            await page.$eval('#' + id, (e, value) => (e.value = value), value);
        await page.click('#of_new');
        await page.click('#worksheet');
        assert.match(await page.$eval('#handouts_notice', e => e.textContent), /^How many: /,
                     `${count}, ${seed}`);
        await page.$eval('#handouts_notice', e => (e.textContent = ''));
    }
    assert.strictEqual(opened, 0, 'no document opened');
    await page.click('#handouts_close');
    await page.close();
});
