// The page's controls: Back returns the previous screen and panel exactly,
// Play goes on by itself to the end of a trace, the panel in step with the
// screen, and waits at a new prompt for typing, Restart and the choice of
// exercise begin a new run.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

// The tests that start at the first wait of typed lines share one page;
// the test of Restart has a page of its own, to compare Restart with a
// page just loaded.
let browser, page;
before(async () => (browser = await web.use_browser()));
after(async () => {
    if (page) await page.close();
    await web.release_browser();
});

const examples_dir = path.join(web.repo, 'examples');

// Checks that the page shows what it showed at an earlier rest, the panel
// and its live region included.
function same(shown, earlier, what) {
    assert.strictEqual(shown.wait, earlier.wait, what);
    assert.deepStrictEqual(shown.text, earlier.text, what);
    assert.strictEqual(web.cells_difference(shown.cells, earlier.cells), null, what);
    assert.deepStrictEqual(shown.panel, earlier.panel, what);
    assert.deepStrictEqual(shown.live, earlier.live, what);
}

const back_disabled = page => page.$eval('#back', b => b.disabled);

// Each case brings the page from its first wait through a session, and
// returns every rest on the way, the first included; forward: the keys that
// went from the fourth last rest to the second last.
const sessions = [
    {name: 'typed lines, a trace, and the end of input', forward: ['x', 'Control+U'],
     async run(page) {
        const rests = [await web.screen(page)];
        for (const key of ['a', 'b', 'Backspace', '+', 'c', 'Enter'])
            rests.push(await web.press(page, key));
        while (rests[rests.length - 1].wait === 'key') rests.push(...await web.send(page));
        for (const key of ['x', 'Control+U', 'Control+D']) rests.push(await web.press(page, key));
        assert.strictEqual(rests[rests.length - 1].wait, 'end');
        return rests;
    }},
    {name: 'an exercise file, over several lines', forward: [' ', ' '], async run(page) {
        return [await web.choose(page, 'correct.txt'), ...await web.send(page, 40)];
    }},
    {name: 'an exercise file to its end', forward: [' ', ' '], async run(page) {
        const rests = [await web.choose(page, 'errors.txt'), ...await web.send(page, 6)];
        assert.strictEqual(rests[rests.length - 1].wait, 'end');
        return rests;
    }},
];

for (const s of sessions) {
    test('Back returns every previous screen exactly: ' + s.name, async () => {
        page = await web.restarted(browser, page);
        const rests = await s.run(page);
        // Back three times, then the same keys forward again: the same screens.
        // Each Back counts one wait.
        const last = rests.length - 1;
        const waits = page.waits;
        same(await web.click(page, 'back'), rests[last - 1], `back to rest ${last - 1}`);
        assert.strictEqual(page.waits, waits + 1, 'one wait for one Back');
        for (let i = last - 2; i >= last - 3; i--)
            same(await web.activate(page, 'back'), rests[i], `back to rest ${i}`);
        for (const key of s.forward) await web.press(page, key);
        same(await web.screen(page), rests[last - 1], 'forward again');
        for (let i = last - 2; i >= 0; i--)
            same(await web.activate(page, 'back'), rests[i], `back to rest ${i}`);
        assert.ok(await back_disabled(page), 'Back is disabled at the first screen');
    });
}

// Collects, in the page, row 25, the kind of every wait from now on, and
// what the page shows then, until window.rests_watch is disconnected.
const watch_rests = page => page.evaluate(rest_source => {
    const read = eval(rest_source);
    window.rests_seen = [];
    window.rests_watch = new MutationObserver(() => {
        const d = document.body.dataset;
        if (d.wait) window.rests_seen.push(
            {wait: d.wait, row_25: document.getElementById('screen').lastChild.textContent.trim(),
             shown: read(0)});
    });
    window.rests_watch.observe(document.body, {attributes: true,
                                               attributeFilter: ['data-waits', 'data-wait']});
}, '(' + web.rest_in_page.toString() + ')');

const fastest = page => page.$eval('#speed', s => {
    s.value = s.max;
    s.dispatchEvent(new Event('input'));
});

test('Play goes on without a key to the end of a trace, then waits for a line', async () => {
    page = await web.restarted(browser, page);
    const line = ['(', 'a', '+', 'b', ')', '*', 'c', 'Enter'];
    const model = web.twin_waits(null, [...Buffer.from('(a+b)*c'), 13, ...Array(20).fill(32)]);
    const prompt = model.findIndex((m, i) => i > line.length && m.wait === 'line');
    for (const key of line) await web.press(page, key);
    await fastest(page);
    await watch_rests(page);
    await page.click('#play');
    const shown = await web.rest(page, page.waits + prompt - line.length);
    assert.strictEqual(shown.wait, 'line');
    assert.strictEqual(web.cells_difference(shown.cells, model[prompt].cells), null);
    const seen = await page.evaluate(() => {
        window.rests_watch.disconnect();
        return window.rests_seen;
    });
    assert.ok(seen.some(r => r.wait === 'key' && r.row_25.startsWith('notation ipn:ab+c*') &&
                             r.row_25.endsWith('Any key')),
              'the end of the trace was shown');
    // Every rest on the way: the screen and the panel of the same wait.
    assert.strictEqual(seen.length, prompt - line.length);
    seen.forEach((r, i) => {
        const m = model[line.length + 1 + i];
        assert.strictEqual(web.cells_difference(r.shown.cells, m.cells), null, `the cells at rest ${i}`);
        assert.deepStrictEqual(r.shown.panel, web.shown_panel(m.panel), `the panel at rest ${i}`);
    });
    assert.strictEqual(await page.$eval('#play', b => b.textContent), 'Pause');
    // Playing, a typed line is converted by itself too: one action, the
    // prompt after it, and the next line.
    await web.press(page, 'a'); // at a line wait, which playing leaves alone
    const typed = page.waits;
    await web.press_key(page, 'Enter');
    assert.strictEqual((await web.rest(page, typed + 3)).wait, 'line');
});

test('Play runs an exercise file to its end and stops', async () => {
    page = await web.restarted(browser, page);
    await web.choose(page, 'errors.txt');
    const first = page.waits;
    await fastest(page);
    await page.click('#play');
    const shown = await web.rest(page, first + 6);
    assert.strictEqual(shown.wait, 'end');
    assert.strictEqual(page.waits, first + 5, 'one wait for each line but the first');
    assert.strictEqual(await page.$eval('#play', b => b.textContent), 'Play');
});

test('Restart and the choice of exercise begin a new run', async () => {
    const page = await web.open_page(browser);
    const typed_start = await web.screen(page);
    for (const key of ['a', '-', 'b', 'Enter', ' ']) await web.press(page, key);
    const waits = page.waits;
    same(await web.click(page, 'restart'), typed_start, 'Restart with typed lines');
    assert.strictEqual(page.waits, waits + 1, 'one wait for the new run');
    assert.ok(await back_disabled(page), 'Back is disabled after Restart');

    const file = path.join(examples_dir, 'long.txt');
    const plain = web.plain_screens(require('node:fs').readFileSync(file));
    const file_start = await web.choose(page, 'long.txt');
    assert.deepStrictEqual(file_start.text, plain[0]);
    await web.send(page, 5);
    same(await web.click(page, 'restart'), file_start, 'Restart with an exercise file');
    same(await web.choose(page, ''), typed_start, 'back to typed lines');
    await page.close();
});

test('Left takes the trace one action back, as on a terminal, and stops Play', async () => {
    const page = await web.open_page(browser);
    const rests = [await web.paste(page, 'a+b*c\n')];
    rests.push(...await web.send(page, 3));
    same(await web.press(page, 'ArrowLeft'), rests[2], 'one action back');
    same(await web.press(page, 'ArrowLeft'), rests[1], 'two actions back');
    same(await web.press(page, 'ArrowRight'), rests[2], 'Right goes on as any key');
    await fastest(page);
    await page.click('#play');
    await web.press_key(page, 'ArrowLeft');
    assert.strictEqual(await page.$eval('#play', b => b.textContent), 'Play');
    await page.close();
});
