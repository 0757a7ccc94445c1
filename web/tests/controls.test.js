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

// Sessions of Back: a line pasted (or an exercise file chosen), then steps,
// each a key or Back. At every rest the page shows what the program shows
// given the same keys natively, Back as the key Left; same: pairs of steps
// (0: the rest before the first) whose screens and panels are the same.
const sessions = [
    {name: 'after Left, Left: Back goes on back', line: 'a+b*c',
     steps: [' ', ' ', ' ', ' ', 'ArrowLeft', 'ArrowLeft', 'Back', 'Back', 'Back'],
     same: [[5, 3], [6, 2], [7, 1], [8, 0], [9, 0]]},
    {name: 'after a bell key and ?: no Back used up', line: 'a+b', practice: true,
     steps: ['t', 'x', '?', '?', 'Back'], same: [[2, 1], [5, 0]]},
    {name: 'after a wrong prediction: the first try kept', line: 'a+b', practice: true,
     steps: ['o', 't', 'Back', 't', 'Back', 'Back', 't', ' ', ' ', ' '],
     same: [[3, 0], [4, 2], [6, 0]], score_as: ['o', 't', ' ', ' ', ' ']},
    {name: 'at the summary and in the evaluation', line: 'a*b',
     steps: [' ', ' ', ' ', ' ', 'Back', ' ', 'e', ' ', 'Back', 'Back', 'Back'],
     same: [[5, 3], [6, 4], [9, 7], [10, 4], [11, 3]]},
    {name: 'over the lines of an exercise file', file: 'correct.txt',
     steps: [...Array(12).fill(' '), 'Back', 'Back']},
];

// The keys of steps as the page gives them to the program.
const step_keys = steps => steps.flatMap(k => (k === 'Back' ? [-5] : web.bytes_of(k)));

// Takes the page through the steps; returns the rest after each.
async function take_steps(page, steps) {
    const rests = [];
    for (const k of steps)
        rests.push(k === 'Back' ? await web.activate(page, 'back')
                                : (await web.send(page, 1, k))[0]);
    return rests;
}

// Starts the session's line on the page and returns the rest after it.
async function begin(page, s) {
    if (s.practice) await web.click(page, 'practice_switch');
    return s.file ? web.choose(page, s.file) : web.paste(page, s.line + '\n');
}

for (const s of sessions) {
    test('Back is the key Left: ' + s.name, async () => {
        page = await web.restarted(browser, page);
        if (await page.$eval('#practice_switch', b => b.getAttribute('aria-pressed') === 'true'))
            await web.click(page, 'practice_switch');
        const line_keys = s.file ? [] : [...Buffer.from(s.line), 13];
        const file = s.file && path.join(examples_dir, s.file);
        const model = web.twin_waits(file, [...line_keys, ...step_keys(s.steps)],
                                     {practice: !!s.practice});
        const rests = [await begin(page, s), ...await take_steps(page, s.steps)];
        rests.forEach((r, i) => {
            const m = model[line_keys.length + i], what = `step ${i}: ${s.steps[i - 1]}`;
            assert.strictEqual(r.wait, m.wait, what);
            assert.strictEqual(web.cells_difference(r.cells, m.cells), null, what);
            assert.deepStrictEqual(r.panel, web.shown_panel(m.panel), what);
        });
        for (const [i, j] of s.same || []) same(rests[i], rests[j], `step ${i} as step ${j}`);
        if (s.score_as) {
            // The same guesses without Back: the same score at the line's end.
            const plain = web.twin_waits(null, [...line_keys, ...step_keys(s.score_as)],
                                         {practice: true});
            assert.match(rests.at(-1).panel.step, /You predicted 0 of the 4 actions right/);
            assert.strictEqual(rests.at(-1).panel.step, plain.at(-1).panel.step);
        }
    });
}

test('Back is offered only where Left goes back', async () => {
    page = await web.restarted(browser, page);
    assert.ok(await back_disabled(page), 'not at a line wait');
    await web.paste(page, 'a+b\n');
    assert.ok(!(await back_disabled(page)), 'at a key wait of the trace');
    await web.choose(page, 'errors.txt');
    assert.ok(await back_disabled(page), 'not at the end of a refused line');
});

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
    s.selectedIndex = s.options.length - 1;
    s.dispatchEvent(new Event('change'));
});

// Records, in the page, the delay of each step that Play sets from now on
// (not the 30 s of a test's wait for a rest).
const watch_delays = page => page.evaluate(() => {
    window.delays_seen = [];
    const set_timeout = window.setTimeout;
    window.setTimeout = (f, ms, ...rest) => {
        if (ms > 0 && ms < 30000) window.delays_seen.push(ms);
        return set_timeout(f, ms, ...rest);
    };
});

test('Play goes on without a key to the end of a trace, the summary twice as long', async () => {
    page = await web.restarted(browser, page);
    const line = ['(', 'a', '+', 'b', ')', '*', 'c', 'Enter'];
    const model = web.twin_waits(null, [...Buffer.from('(a+b)*c'), 13, ...Array(20).fill(32)]);
    const prompt = model.findIndex((m, i) => i > line.length && m.wait === 'line');
    for (const key of line) await web.press(page, key);
    await fastest(page);
    await watch_rests(page);
    await watch_delays(page);
    await page.click('#play');
    const shown = await web.rest(page, page.waits + prompt - line.length);
    // One interval at each key wait but the last, the summary: two.
    const delays = await page.evaluate(() => window.delays_seen);
    const interval = 1000 / 10;
    assert.deepStrictEqual(delays, [...Array(prompt - line.length - 2).fill(interval), 2 * interval]);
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
    // At the prompt nothing plays: Play is stopped, and offered again at
    // the next key wait.
    const play = () => page.$eval('#play', b => [b.textContent, b.disabled]);
    assert.deepStrictEqual(await play(), ['Play', true], 'at the prompt');
    await web.paste(page, 'a\n');
    assert.deepStrictEqual(await play(), ['Play', false], 'at the next trace');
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
