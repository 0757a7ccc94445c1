// The page's controls do what they say: the speed control faster to the
// right and saying its speed.
'use strict';
const assert = require('node:assert');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

let browser;
before(async () => (browser = await web.launch()));
after(() => browser.close());

const focused = page => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

// Presses keys that the page's controls take, none of them reaching the
// program, and returns the id of the element with the focus after them.
async function keys(page, ...names) {
    for (const name of names) await web.press_key(page, name);
    return focused(page);
}

// Reads the speed control and its label, and the delay the page sets for
// the next step once Play is pressed at that speed.
async function speed(page) {
    return page.evaluate(async () => {
        const el = document.getElementById('speed');
        const delays = [];
        const set_timeout = window.setTimeout;
        window.setTimeout = (f, ms, ...rest) => {
            if (ms > 0) delays.push(ms);
            return set_timeout(f, ms, ...rest);
        };
        const play = document.getElementById('play');
        play.click();
        await new Promise(r => set_timeout(r, 50));
        play.click();
        window.setTimeout = set_timeout;
        return {value: Number(el.value), label: document.getElementById('speed_text').textContent,
                spoken: el.getAttribute('aria-valuetext'), delays};
    });
}

test('the speed control is faster to the right and says its steps a second', async () => {
    const page = await web.open_page(browser);
    for (const key of ['(', 'a', '+', 'b', ')', '*', 'c', '*', 'd', 'Enter']) await web.press(page, key);
    const first = await speed(page);
    assert.strictEqual(first.label, '1 step/s', 'one step a second at first');
    assert.strictEqual(first.spoken, '1 step a second');
    // From the slowest to the fastest with the keys of the slider: each
    // step to the right a higher speed, and Play as fast as the label says.
    assert.strictEqual(await keys(page, 'Tab', 'Tab', 'Tab', 'Home'), 'speed');
    let last = 0;
    for (;;) {
        const s = await speed(page);
        const m = /^(\d+(?:\.\d+)?) steps?\/s$/.exec(s.label);
        assert.ok(m, `the label "${s.label}"`);
        const rate = Number(m[1]);
        assert.strictEqual(s.spoken, `${m[1]} ${rate === 1 ? 'step' : 'steps'} a second`);
        assert.ok(rate > last, `${s.label} to the right of ${last} steps/s`);
        assert.deepStrictEqual(s.delays, [1000 / rate], `the delay of Play at ${s.label}`);
        last = rate;
        const value = s.value;
        await keys(page, 'ArrowRight');
        if ((await page.$eval('#speed', e => Number(e.value))) === value) break;
    }
    assert.ok(last >= 5, `the fastest is ${last} steps/s`);
    await page.close();
});

