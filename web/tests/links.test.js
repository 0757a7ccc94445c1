// Links to an exercise: each form of the address's fragment starts the page
// as it says, and "Link to this" gives the address that starts it again the
// same way; a fragment that does not parse is ignored with a notice, and
// markup in one stays text on the screen.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

// The page's address without a fragment, as the page itself gives it.
const page_address = web.page_address();

let browser;
before(async () => (browser = await web.use_browser()));
after(() => web.release_browser());

// Opens the page at the fragment given ('' for none) and waits for its
// first rest.
const open_at = fragment => web.open_page(browser, undefined, fragment);

// The page's notice and the link "Link to this" shows in it.
async function link(page) {
    await page.click('#link');
    await page.waitForSelector('#link_text');
    return page.$eval('#link_text', e => e.textContent);
}
const notice = page => page.$eval('#notice', e => e.textContent);

// The page at its first rest with no fragment, for the fragments that must
// start it as if there were none.
let plain_start;
async function unfragmented() {
    if (!plain_start) {
        const page = await open_at('');
        plain_start = await web.screen(page);
        await page.close();
    }
    return plain_start;
}

test('#expr= types the line and converts it; its link is the same', async () => {
    // The byte E4 alone is no character of UTF-8: the page says so where the
    // program says that it is outside plain ASCII.
    for (const [fragment, bytes, page_says = ['', '']] of [
             ['#expr=(a%2Bb)*c', [...Buffer.from('(a+b)*c')]],
             ['#expr=%E4+b', [0xe4, ...Buffer.from('+b')],
              ['A character outside plain ASCII', 'The byte 0xE4, not a character of UTF-8,']]]) {
        const model = web.twin_waits(null, [...bytes, 13, 32]);
        const page = await open_at(fragment);
        const shown = await web.rest(page, bytes.length + 2);
        assert.strictEqual(shown.wait, 'key', fragment);
        assert.strictEqual(web.cells_difference(shown.cells, model[bytes.length + 1].cells), null,
                           fragment);
        const want = web.shown_panel(model[bytes.length + 1].panel);
        want.step = want.step.replace(...page_says);
        assert.deepStrictEqual(shown.panel, want, fragment);
        assert.strictEqual(await notice(page), '', fragment);
        assert.strictEqual(await link(page), page_address + fragment.replace('+', '%2B'), fragment);
        await page.close();
    }
});

test('Restart after a link to a line types that line again', async () => {
    const page = await open_at('#expr=a*b');
    const first = await web.rest(page, 5);
    await web.send(page, 2);
    await page.click('#restart');
    const again = await web.rest(page, page.waits + 5);
    assert.strictEqual(web.cells_difference(again.cells, first.cells), null);
    assert.deepStrictEqual(again.panel, first.panel);
    // Another choice of exercise forgets the link's line.
    await web.choose(page, 'errors.txt');
    await web.choose(page, '');
    assert.strictEqual((await web.click(page, 'restart')).text[2], 'Enter input string:');
    await page.close();
});

test('#exercises=N&seed=S loads the exercises of the seed; the link carries them', async () => {
    const page = await open_at('#exercises=8&seed=42');
    const plain = web.plain_screens(web.native(['--exercises', '8', '--seed', '42']));
    assert.deepStrictEqual((await web.screen(page)).text, plain[0]);
    assert.deepStrictEqual((await web.send(page, 3)).map(s => s.text), plain.slice(1, 4));
    assert.strictEqual(await page.$eval('#source', s => s.selectedOptions[0].textContent),
                       '8 exercises, seed 42');
    assert.strictEqual(await link(page), page_address + '#exercises=8&seed=42');
    await page.close();
    // Without a seed, a new one, which the link then carries.
    const fresh = await open_at('#exercises=2');
    const label = await fresh.$eval('#source', s => s.selectedOptions[0].textContent);
    const seed = /^2 exercises, seed (\d+)$/.exec(label)[1];
    assert.strictEqual(await link(fresh), page_address + '#exercises=2&seed=' + seed);
    assert.deepStrictEqual((await web.screen(fresh)).text,
                           web.plain_screens(web.native(['--exercises', '2', '--seed', seed]))[0]);
    await fresh.close();
});

test('#practice starts in practice mode, which the link carries', async () => {
    for (const [fragment, carried] of [['#practice', '#practice'],
                                       ['#expr=a*b&practice', '#expr=a*b&practice'],
                                       ['#practice&exercises=3&seed=5',
                                        '#exercises=3&seed=5&practice']]) {
        const page = await open_at(fragment);
        assert.strictEqual(await notice(page), '', fragment);
        assert.strictEqual(await page.$eval('#practice_switch', e => e.getAttribute('aria-pressed')), 'true',
                           fragment);
        assert.strictEqual(await link(page), page_address + carried, fragment);
        await page.close();
    }
    const page = await open_at('#practice');
    const start = await unfragmented();
    assert.deepStrictEqual((await web.screen(page)).text, start.text, 'the same first screen');
    // Typed from the keyboard at once: the line converted in practice.
    const model = web.twin_waits(null, [...Buffer.from('a+b'), 13], {practice: true});
    for (const key of ['a', '+', 'b']) await web.press(page, key);
    const shown = await web.press(page, 'Enter');
    assert.strictEqual(web.cells_difference(shown.cells, model[4].cells), null, 'a+b Enter');
    assert.deepStrictEqual(shown.panel, web.shown_panel(model[4].panel), 'a+b Enter');
    assert.strictEqual(await page.$eval('#practice_switch', e => e.getAttribute('aria-pressed')),
                       'true', 'still in practice');
    // A new fragment read: the keys go to the screen too.
    await page.focus('#link');
    await page.evaluate(() => (location.hash = '#expr=a*b&practice'));
    await page.waitForFunction(() => document.activeElement.id === 'screen');
    await page.close();
});

test('the link to an exercise of a file types that line', async () => {
    const page = await open_at('');
    await web.choose(page, 'errors.txt');
    await web.send(page, 1); // to the line a=b
    const address = await link(page);
    assert.strictEqual(address, page_address + '#expr=a%3Db');
    await page.close();
    const linked = await open_at(address.slice(page_address.length));
    const plain = web.plain_screens(fs.readFileSync(path.join(web.repo, 'examples', 'errors.txt')));
    assert.deepStrictEqual((await web.rest(linked, 5)).text, plain[1], 'the screen of a=b in the file');
    await linked.close();
});

const bad_fragments = ['#expr', '#expr=', '#expr=a%2', '#expr=a%zz', '#expr=a%0Db', '#expr=a%04',
                       '#exercises=0', '#exercises=1001', '#exercises=8x', '#exercises=-1', '#seed=42',
                       '#exercises=8&seed=18446744073709551616', '#exercises=8&seed=',
                       '#expr=a&exercises=3', '#expr=a&expr=b', '#practice=1', '#practice&&expr=a',
                       '#Expr=a', '#javascript:alert(1)', '#expr=a;alert(1)&x=<script>alert(1)</script>'];

// Checks that the page shows the first screen, nothing typed, and the
// notice of a fragment ignored, in plain text.
async function ignored(page, start, fragment) {
    const shown = await web.screen(page);
    assert.deepStrictEqual(shown.text, start.text, fragment);
    assert.strictEqual(shown.wait, 'line', fragment);
    assert.ok(await page.$eval('#back', b => b.disabled), `${fragment}: nothing typed`);
    assert.strictEqual(await page.$eval('#practice_switch', e => e.getAttribute('aria-pressed')), 'false',
                       fragment);
    assert.match(await notice(page), /^The part of the address after # .* ignored\.$/, fragment);
    assert.strictEqual(await page.$$eval('#notice *', e => e.length), 0, fragment);
}

test('a fragment that does not parse is ignored, with a notice', async () => {
    const start = await unfragmented();
    // Opened with one of each kind: a bad encoding, a bad number, a name the
    // page does not know, a script.
    for (const fragment of ['#expr=a%zz', '#exercises=1001', '#Expr=a', bad_fragments.at(-1)]) {
        const page = await open_at(fragment);
        await ignored(page, start, fragment);
        await page.close();
    }
    // Each of them a new fragment of a page open at its first screen.
    const page = await open_at('');
    for (const fragment of bad_fragments) {
        await page.$eval('#notice', e => e.replaceChildren());
        await page.evaluate(f => (location.hash = f), fragment);
        await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
        await ignored(page, start, fragment);
    }
    await page.close();
});

test('a count of exercises out of the range is ignored with a notice that names the range',
     async () => {
    const start = await unfragmented();
    for (const fragment of ['#exercises=0', '#exercises=999999999', '#exercises=1001&seed=3']) {
        const page = await open_at(fragment);
        await ignored(page, start, fragment);
        const count = /=(\d+)/.exec(fragment)[1];
        assert.match(await notice(page), new RegExp(`asks for ${count} exercises, where the page ` +
                                                    'makes 1 to 1000,'), fragment);
        await page.close();
    }
});

test('markup or script in #expr= is typed as text and never run', async () => {
    for (const text of ['<img src=x onerror=alert(1)>', '</script><script>alert(1)</script>',
                        '"><b>&amp;']) {
        const bytes = [...Buffer.from(text)];
        const model = web.twin_waits(null, [...bytes, 13, 32])[bytes.length + 1];
        const page = await open_at('#expr=' + encodeURIComponent(text));
        const shown = await web.rest(page, bytes.length + 2);
        assert.strictEqual(shown.text[2], 'Enter input string:' + text);
        assert.strictEqual(web.cells_difference(shown.cells, model.cells), null, text);
        assert.deepStrictEqual(shown.panel, web.shown_panel(model.panel), text);
        const added = await page.evaluate(
            () => [...document.querySelectorAll('img, b, script')].filter(
                e => e.tagName !== 'SCRIPT' || e.textContent.includes('alert')).length);
        assert.strictEqual(added, 0, text);
        assert.strictEqual(await notice(page), '', text);
        await page.close();
    }
});

test('a new fragment in the address starts the page as it says', async () => {
    const page = await open_at('');
    await web.type_line(page, 'x-y');
    await page.evaluate(() => (location.hash = '#expr=a*b'));
    // The new run's prompt, the keys it takes typed ahead, and its trace.
    const shown = await web.rest(page, page.waits + 5);
    assert.strictEqual(shown.text[2], 'Enter input string:a*b');
    await page.evaluate(() => (location.hash = '#nothing'));
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.strictEqual((await web.screen(page)).text[2], 'Enter input string:a*b', 'ignored');
    await page.close();
});
