// Practice on the page: with the Practice switch on, each action is
// predicted before it is shown, with the four buttons or the keys t p o d,
// Space for the answer. At every wait the screen and the panel are those of
// the same keys given to the web display natively in practice (web_twin
// --practice), the feedback also in the live region; switching practice
// begins the line again.
'use strict';
const assert = require('node:assert');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

let browser;
before(async () => (browser = await web.use_browser()));
after(() => web.release_browser());

// Checks what the page shows against the native wait m, the live region
// holding the step's sentences.
function check(shown, m, what) {
    assert.strictEqual(shown.wait, m.wait, what);
    assert.strictEqual(web.cells_difference(shown.cells, m.cells), null, what);
    assert.deepStrictEqual(shown.panel, web.shown_panel(m.panel), what);
    assert.ok(shown.live.includes(m.panel.step), `${what}: the step in the live region`);
}

const line = '(a+b)*c';
const line_keys = [...Buffer.from(line), 13];

// The predictions of the first actions of (a+b)*c, each as a button of the
// page or a key: ( is pushed, a goes to the tape, + is pushed.
const predictions = [
    {name: 'a wrong one, with its button', button: 'o'},
    {name: 'a right one, with its button', button: 'p'},
    {name: 'the answer, with Space', key: ' '},
    {name: 'a wrong one, with its key', key: 't'},
    {name: 'a right one, with its key', key: 'p'},
    {name: 'a right one in capitals', key: 'T'},
];

const disabled = (page, selector) => page.$$eval(selector, els => els.map(e => e.disabled));

test('practice: right, wrong and the answer, and the score, as the program says', async () => {
    const page = await web.open_page(browser);
    assert.ok(await page.$eval('#predictions', e => e.hidden), 'no buttons out of practice');
    await web.click(page, 'practice_switch');
    assert.strictEqual(await page.$eval('#practice_switch', e => e.getAttribute('aria-pressed')), 'true');
    assert.ok(!(await page.$eval('#predictions', e => e.hidden)), 'the buttons in practice');
    assert.deepStrictEqual(await disabled(page, '#predictions button'), [true, true, true, true, true],
                           'no prediction at a line wait');

    const keys = [...line_keys, ...predictions.map(p => (p.button || p.key).charCodeAt(0))];
    const model = web.twin_waits(null, [...keys, ...Array(30).fill(32)], {practice: true});
    await web.paste(page, line + '\n');
    let shown = await web.screen(page);
    check(shown, model[line_keys.length], 'the first question');
    assert.deepStrictEqual(await disabled(page, '#predictions button'), [false, false, false, false, true],
                           'no Combine in the conversion');
    let n = line_keys.length;
    const rests = [shown];
    for (const p of predictions) {
        shown = p.button ? await web.click(page, `predictions [data-key="${p.button}"]`)
                         : await web.press(page, p.key);
        check(shown, model[++n], p.name);
        rests.push(shown);
    }
    // Feedback of each kind: the program's sentences differ for each.
    assert.strictEqual(new Set(rests.map(r => r.panel.step)).size, rests.length);

    // Space to the end of the line: its score.
    const end = model.findIndex((m, i) => i > n && m.wait === 'line');
    const sent = await web.send(page, end - n);
    sent.forEach((s, i) => check(s, model[n + 1 + i], `Space to the end, wait ${n + 1 + i}`));
    await page.close();
});

test('the switch begins the line again in the other mode; Back stops at its beginning', async () => {
    const page = await web.open_page(browser);
    await web.type_line(page, 'x-y');
    await web.paste(page, 'a+b\n');
    await web.send(page, 2);
    const practice = web.twin_waits(null, [...Buffer.from('a+b'), 13, -5], {practice: true});
    check(await web.click(page, 'practice_switch'), practice[4], 'a+b again, in practice');
    check(await web.activate(page, 'back'), practice[5], 'Back at its first action: the bell');
    while ((await web.send(page))[0].wait === 'key');
    await web.paste(page, 'a*b\n');
    const plain = web.twin_waits(null, [...Buffer.from('a*b'), 13, 32]);
    check(await web.click(page, 'practice_switch'), plain[4], 'a*b again, out of practice');
    assert.strictEqual(await page.$eval('#practice_switch', e => e.getAttribute('aria-pressed')), 'false');
    assert.ok(await page.$eval('#predictions', e => e.hidden), 'no buttons out of practice');
    await page.close();
});

// The Evaluate control is offered at the summary alone, as the program
// says; it evaluates there as the key e does, and in practice the Push and
// Combine buttons predict the evaluation's actions.
test('Evaluate at the summary, and practice over the evaluation', async () => {
    for (const practice of [false, true]) {
        const page = await web.open_page(browser);
        if (practice) await web.click(page, 'practice_switch');
        const keys = [...Buffer.from('a*b'), 13];
        const twin = web.twin_waits(null, [...keys, ...Array(40).fill(32)], {practice});
        const summary = twin.findIndex(m => m.panel && m.panel.offers_evaluation);
        assert.ok(summary > keys.length, 'the program offers the evaluation at the summary');
        await web.paste(page, 'a*b\n');
        const evaluate_disabled = () => page.$eval('#evaluate', e => e.disabled);
        assert.ok(await evaluate_disabled(), 'not during the trace');
        await web.send(page, summary - keys.length);
        assert.ok(!(await evaluate_disabled()), 'offered at the summary');
        assert.deepStrictEqual(await disabled(page, '#predictions button'), Array(5).fill(true),
                               'no prediction at the summary');
        // Then, as with e: a push of a, a push of b, and * combining them.
        const steps = practice ? ['p', 'c', 'p', 'p', 'c'] : ['e', ' ', ' ', ' '];
        const model = web.twin_waits(null, [...keys, ...Array(summary - keys.length).fill(32),
                                            ...[...'e', ...steps.slice(practice ? 0 : 1)].map(
                                                k => k.charCodeAt(0))],
                                     {practice});
        let n = summary;
        let shown = await web.click(page, 'evaluate');
        check(shown, model[++n], 'the evaluation begun');
        assert.ok(await evaluate_disabled(), 'not during the evaluation');
        if (practice) {
            assert.deepStrictEqual(await disabled(page, '#predictions button'),
                                   [true, false, true, true, false], 'Push and Combine alone');
            for (const k of steps) {
                shown = await web.click(page, `predictions [data-key="${k}"]`);
                check(shown, model[++n], `the prediction ${k}`);
            }
        }
        await page.close();
    }
});
