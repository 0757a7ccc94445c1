// The page's keys and controls do what they say: the exercise list driven
// by the keyboard alone, Tab going round the screen and the controls, each
// control giving the keys back to the screen once used, the speed control
// faster down its list and saying its speed, a screen that reads well at any
// width from 320 px, a long paste taken whole, the line refused as a line
// too long is, and a paste of several lines taken as a file of them.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

let browser;
before(async () => (browser = await web.use_browser()));
after(() => web.release_browser());

const examples_dir = path.join(web.repo, 'examples');
const plain_of = name => web.plain_screens(fs.readFileSync(path.join(examples_dir, name)));

const focused = page => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

// Presses keys that the page's controls take, none of them reaching the
// program, and returns the id of the element with the focus after them.
async function keys(page, ...names) {
    for (const name of names) await web.press_key(page, name);
    return focused(page);
}

// Checks that the program has taken no key and begun no run since the last
// rest: the same wait and the same screen.
async function still(page, earlier, what) {
    const now = await web.screen(page);
    assert.strictEqual(now.waits, page.waits, `${what}: no new wait`);
    assert.deepStrictEqual(now.text, earlier.text, `${what}: the same screen`);
}

test('Tab goes round the screen and the enabled controls, with no other stop', async () => {
    const page = await web.open_page(browser);
    assert.strictEqual(await focused(page), 'screen');
    const round = async () => {
        const seen = [];
        do seen.push(await keys(page, 'Tab'));
        while (seen.length < 20 && seen[seen.length - 1] !== 'screen');
        return seen;
    };
    // Back and Play are disabled at a line wait.
    const controls = ['speed', 'practice_switch', 'restart', 'full_screen', 'handouts_button', 'link',
                      'source', 'screen'];
    assert.deepStrictEqual(await round(), controls);
    assert.strictEqual(await keys(page, 'Shift+Tab'), 'source', 'Shift-Tab from the screen');
    assert.strictEqual(await keys(page, 'Tab'), 'screen');
    await web.paste(page, 'a+b\n');
    assert.deepStrictEqual(await round(), ['back', 'play', ...controls]);
    await page.close();
});

test('the exercise list: arrow keys move in it, Enter or leaving it loads the entry', async () => {
    const page = await web.open_page(browser);
    const start = await web.screen(page);
    const names = await page.$$eval('#source option', o => o.map(e => e.value));
    assert.deepStrictEqual(names, ['', 'correct.txt', 'errors.txt', 'long.txt']);
    const shown_entry = () => page.$eval('#source', s => s.value);

    assert.strictEqual(await keys(page, 'Shift+Tab', 'ArrowDown', 'ArrowDown'), 'source');
    assert.strictEqual(await shown_entry(), 'errors.txt');
    await still(page, start, 'two arrows down');
    await web.press_key(page, 'Enter');
    let shown = await web.rest(page);
    assert.strictEqual(await focused(page), 'screen', 'Enter gives the keyboard to the screen');
    const errors = plain_of('errors.txt');
    assert.deepStrictEqual(shown.text, errors[0], 'Enter loads errors.txt');
    shown = await web.press(page, ' ');
    assert.deepStrictEqual(shown.text, errors[1], 'the next key steps the exercise');

    // Through the list and back without moving in it: the exercise goes on.
    assert.strictEqual(await keys(page, 'Shift+Tab', 'Shift+Tab', 'Tab', 'Tab'), 'screen');
    await still(page, shown, 'passing through the list');
    // Moving in the list and back to the entry loaded: nothing to load.
    assert.strictEqual(await keys(page, 'Shift+Tab', 'ArrowDown', 'ArrowUp', 'Tab'), 'screen');
    await still(page, shown, 'back to the loaded entry');

    // Leaving the list on another entry loads it, whichever way the focus goes.
    await keys(page, 'Shift+Tab', 'ArrowDown', 'Tab');
    shown = await web.rest(page);
    assert.deepStrictEqual(shown.text, plain_of('long.txt')[0], 'leaving the list loads long.txt');
    assert.strictEqual(await focused(page), 'screen');
    assert.strictEqual(await keys(page, 'Shift+Tab', 'Home', 'Shift+Tab'), 'link');
    shown = await web.rest(page);
    assert.deepStrictEqual(shown.text, start.text, 'leaving the list on "Type your own"');
    await page.close();
});

// Each control used from the keyboard, its key pressed with the focus on
// it: the focus goes back to the screen with its ring, and the keys typed
// next are the program's. setup: brings the page where the control acts;
// then: what the keys typed next must do there.
const ring = page => page.$eval('#screen', e => getComputedStyle(e).boxShadow);
const keyboard_controls = [
    {id: 'practice_switch', key: 'Enter', async then(page) {
        for (const key of ['a', '+', 'b']) await web.press(page, key);
        const shown = await web.press(page, 'Enter');
        assert.strictEqual(shown.wait, 'key', 'Enter converts the line');
        assert.strictEqual(shown.panel.step_title, 'Your prediction', 'in practice');
        await web.activate(page, 'practice_switch');
    }},
    {id: 'back', key: ' ', async setup(page) {
        await web.paste(page, 'a+b\n');
        return web.send(page, 2);
    }, async then(page, rests) {
        const shown = await web.press(page, ' ');
        same(shown, rests[1], 'Space after Back: the next action, not Back again');
    }},
    {id: 'play', key: 'Enter', rests: false, async setup(page) {
        await web.paste(page, 'a+b\n');
    }, async then(page) {
        assert.strictEqual(await page.$eval('#play', b => b.getAttribute('aria-pressed')), 'true');
        // Left, for the program, which pauses the play.
        await web.press_key(page, 'ArrowLeft');
        assert.strictEqual(await page.$eval('#play', b => b.getAttribute('aria-pressed')), 'false');
    }},
    {id: 'evaluate', key: 'Enter', async setup(page) {
        await web.paste(page, 'a\n');
        await web.send(page, 1);
    }, async then(page) {
        assert.ok(await page.$eval('#evaluate', b => b.disabled), 'disabled in the evaluation');
        await web.press(page, ' ');
    }},
    {id: 'restart', key: ' ', async setup(page) {
        await web.press(page, 'q');
    }, async then(page) {
        assert.strictEqual((await web.press(page, 'a')).text[2], 'Enter input string:a');
    }},
    {id: 'speed', key: 'Enter', rests: false, async setup(page) {
        return [await web.paste(page, 'a+b\n')];
    }, async then(page, rests) {
        const shown = await web.press(page, ' ');
        assert.strictEqual(shown.waits, rests[0].waits + 1, 'Space: the next action');
    }},
    {id: 'link', key: 'Enter', rests: false, async then(page) {
        assert.ok(!(await page.$eval('#link_line', e => e.hidden)), 'the link shown');
        assert.strictEqual((await web.press(page, 'a')).text[2], 'Enter input string:a');
    }},
    {id: 'predictions [data-key="t"]', key: 'Enter', async setup(page) {
        await web.activate(page, 'practice_switch');
        await web.paste(page, 'a+b\n');
    }, async then(page) {
        const shown = await web.press(page, ' ');
        assert.match(shown.panel.step, /^The answer: /, 'Space is the answer');
        await web.activate(page, 'practice_switch');
    }},
];

for (const c of keyboard_controls) {
    test(`the keys go to the screen after ${c.id} is used from the keyboard`, async () => {
        const page = await web.open_page(browser);
        const rests = c.setup ? await c.setup(page) : null;
        await page.focus('#' + c.id);
        await web.press_key(page, c.key);
        await page.waitForFunction(() => document.activeElement.id === 'screen');
        assert.match(await ring(page), /rgb\(138, 180, 248\)/, 'the focus ring on the screen');
        if (c.rests !== false) await web.rest(page);
        await c.then(page, rests);
        await page.close();
    });
}

test('a control disabled with the focus on it leaves the focus to the screen', async () => {
    const page = await web.open_page(browser);
    await web.paste(page, 'a\n');
    await page.focus('#back');
    // Any key, to the summary and on to the next line, where Back is disabled.
    await web.send(page, 2);
    assert.ok(await page.$eval('#back', b => b.disabled));
    assert.strictEqual(await focused(page), 'screen');
    await page.close();
});

// Reads the speed control as a screen reader is given it (its value in the
// page's accessibility tree), and the delay the page sets for the next step
// once Play is pressed at that speed.
async function speed(page) {
    const cdp = await page.createCDPSession();
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    const node = nodes.find(n => n.name && n.name.value === 'Speed' && n.value);
    const delays = await page.evaluate(async () => {
        const delays = [];
        const set_timeout = window.setTimeout;
        window.setTimeout = (f, ms, ...rest) => {
            if (ms > 0) delays.push(ms);
            return set_timeout(f, ms, ...rest);
        };
        const play = document.getElementById('play'), focused = document.activeElement;
        play.click();
        await new Promise(r => set_timeout(r, 50));
        play.click();
        focused.focus();
        window.setTimeout = set_timeout;
        return delays;
    });
    return {index: await page.$eval('#speed', e => e.selectedIndex), spoken: node.value.value,
            delays};
}

test('the speed control is faster down its list and says its steps a second', async () => {
    const page = await web.open_page(browser);
    for (const key of ['(', 'a', '+', 'b', ')', '*', 'c', '*', 'd', 'Enter']) await web.press(page, key);
    const first = await speed(page);
    assert.strictEqual(first.spoken, '1 step a second', 'one step a second at first');
    // From the slowest to the fastest with the keys of the list: each entry
    // down a higher speed, and Play as fast as it says.
    assert.strictEqual(await keys(page, 'Tab', 'Tab', 'Tab', 'Home'), 'speed');
    let last = 0;
    for (;;) {
        const s = await speed(page);
        const m = /^(\d+(?:\.\d+)?) (steps?) a second$/.exec(s.spoken);
        assert.ok(m, `the value "${s.spoken}"`);
        const rate = Number(m[1]);
        assert.strictEqual(m[2], rate === 1 ? 'step' : 'steps', s.spoken);
        assert.ok(rate > last, `${s.spoken} after ${last} steps a second`);
        assert.deepStrictEqual(s.delays, [1000 / rate], `the delay of Play at ${s.spoken}`);
        last = rate;
        await keys(page, 'ArrowDown');
        if ((await page.$eval('#speed', e => e.selectedIndex)) === s.index) break;
    }
    assert.ok(last >= 5, `the fastest is ${last} steps a second`);
    await page.close();
});

// Each width's page is also a picture, page_WIDTH.png, in IPN_SHOTS when
// that is set, to be looked at.
// In the page: the screen's cell height, the panel's line height, and
// whether each part of the page can be seen: within the window, or for the
// screen, within what the page scrolls to.
function sizes_in_page() {
    const root = document.documentElement;
    const box = id => document.getElementById(id).getBoundingClientRect();
    const screen = box('screen'), panel = box('panel'), controls = box('controls');
    return {
        cell: document.getElementById('screen').firstChild.getBoundingClientRect().height,
        panel_line: parseFloat(getComputedStyle(document.getElementById('panel')).lineHeight),
        place: document.getElementById('stage').dataset.place,
        screen: [screen.left, screen.right], panel: [panel.left, panel.right],
        controls: [controls.left, controls.right], window: root.clientWidth,
        scroll: root.scrollWidth
    };
}

test('the screen reads well at 320, 500 and 1600 px wide', async t => {
    const shots = process.env.IPN_SHOTS;
    if (shots) fs.mkdirSync(shots, {recursive: true});
    let least = Infinity;
    for (const [width, height] of [[320, 640], [500, 800], [1600, 900]]) {
        const page = await web.open_page(browser, {width, height});
        await web.paste(page, 'a*(b+c)/d%e\n');
        await web.send(page, 8);
        const s = await page.evaluate(sizes_in_page);
        if (shots) {
            await page.addStyleTag({content: '* { animation: none !important; }'});
            await page.screenshot({path: path.join(shots, `page_${width}.png`), fullPage: true});
        }
        t.diagnostic(`${width} px: cells ${s.cell} px high, panel lines ${s.panel_line} px ` +
                     `(panel ${s.place}), page ${s.scroll} px wide`);
        least = Math.min(least, s.cell, s.panel_line);
        assert.ok(s.cell >= 12 && s.panel_line >= 12, `${width} px: cells of ${s.cell} px, ` +
                                                      `panel lines of ${s.panel_line} px`);
        assert.ok(s.screen[0] >= 0 && s.screen[1] <= s.scroll, `${width} px: the screen within the ` +
                                                               `page: ${JSON.stringify(s)}`);
        for (const part of ['panel', 'controls'])
            assert.ok(s[part][0] >= 0 && s[part][1] <= s.window,
                      `${width} px: the ${part} within the window: ${JSON.stringify(s)}`);
        if (width >= 500)
            assert.strictEqual(s.scroll, s.window, `${width} px: the page does not scroll sideways`);
        await page.close();
    }
    t.diagnostic(`the smallest cell or panel line: ${least} px`);
});

const long_line = 'a+'.repeat(42) + 'a';         // 85 bytes: over the line's limit
const pasted_line = 'a+'.repeat(25 * 1024) + 'a'; // 50 KB

// Counts, in the page, the flashes of the bell from now on.
const count_bells = page => page.evaluate(() => {
    window.bells = 0;
    const animate = Element.prototype.animate;
    Element.prototype.animate = function (...args) {
        if (this.id === 'screen') window.bells++;
        return animate.apply(this, args);
    };
});
// The bells counted since the last count, once the frames asked for have
// been drawn.
const bells = page => page.evaluate(() => new Promise(r => requestAnimationFrame(
    () => requestAnimationFrame(() => {
        r(window.bells);
        window.bells = 0;
    }))));

// What must be the same of two rests.
const same = (got, want, what) => {
    assert.strictEqual(got.wait, want.wait, what);
    assert.strictEqual(web.cells_difference(got.cells, want.cells), null, what);
    assert.deepStrictEqual(got.panel, want.panel, what);
};

test('a long paste: the line refused as too long, one bell', async () => {
    // The same paste with a line of 85 bytes and one of 50 KB: the screen
    // after it, the bells, and then the next line typed.
    const session = async line => {
        const page = await web.open_page(browser);
        await count_bells(page);
        const rests = [await web.paste(page, line + '\n')];
        const rung = await bells(page);
        rests.push(await web.press(page, ' '));
        rests.push(await web.paste(page, 'a-b\n'));
        await page.close();
        return {rests, rung};
    };
    const short = await session(long_line), long = await session(pasted_line);
    assert.strictEqual(long.rests[0].text[4], 'Error 6, line too long');
    assert.strictEqual(long.rests[1].wait, 'line', 'the next line after its summary');
    long.rests.forEach((r, i) => same(r, short.rests[i], `rest ${i}`));
    assert.strictEqual(long.rung, 1, 'one bell for the paste');
    assert.strictEqual(short.rung, 1);
});

test('a paste of several lines loads them as the exercises, as a file of them', async () => {
    const text = 'a+b\n(a+b)*c\r\na-b*c';
    const plain = web.plain_screens(text.replace('\r', ''));
    const page = await web.open_page(browser);
    await web.type_line(page, 'x-y');
    const shown = await web.paste(page, text, 1);
    assert.deepStrictEqual(shown.text, plain[0], 'the first line converted');
    assert.strictEqual(await page.$eval('#source', s => s.selectedOptions[0].textContent),
                       '3 lines pasted');
    assert.match(await page.$eval('#notice', e => e.textContent), /^The 3 lines pasted are the /);
    const rests = await web.send(page, plain.length - 1);
    assert.deepStrictEqual(rests.map(r => r.text), plain.slice(1), 'then each screen of the file');
    assert.strictEqual((await web.send(page))[0].wait, 'end', 'and the end of the input');
    await page.close();
});

// A phone, emulated with touch: sideways, the whole screen in the window's
// width; upright, a word on turning it. Either way a line is typed in the
// field that brings up the on-screen keyboard, and Next, Back and the
// predictions are targets of 44 px or more.
const phones = [
    {name: 'held sideways (740 x 360)', width: 740, height: 360, isLandscape: true, turn: false},
    {name: 'held upright (360 x 740)', width: 360, height: 740, isLandscape: false, turn: true},
];
for (const phone of phones) {
    test('on a phone ' + phone.name + ': the field for a line, Next, and targets of 44 px',
         async () => {
        const {name, turn, ...viewport} = phone;
        const page = await web.open_page(browser, {...viewport, hasTouch: true, isMobile: true});
        const sizes = await page.evaluate(() => {
            const root = document.documentElement;
            const screen = document.getElementById('screen').getBoundingClientRect();
            return {scroll: root.scrollWidth, window: root.clientWidth,
                    screen: [screen.left, screen.right],
                    turn: document.getElementById('turn').getClientRects().length > 0};
        });
        assert.strictEqual(sizes.turn, turn, 'the word on turning the phone');
        if (!turn) {
            assert.strictEqual(sizes.scroll, sizes.window, 'no sideways scrolling');
            assert.ok(sizes.screen[0] >= 0 && sizes.screen[1] <= sizes.window, 'the whole screen');
        }
        // A tap on the screen at a line wait gives the keys to the field;
        // what is typed there, corrections too, is typed on the screen.
        await page.tap('#screen');
        assert.strictEqual(await focused(page), 'line_input');
        const keys = [...Buffer.from('a+x'), 127, ...Buffer.from('b'), 13, 32];
        const model = web.twin_waits(null, keys);
        await page.type('#line_input', 'a+x');
        await page.keyboard.press('Backspace');
        await page.type('#line_input', 'b');
        await page.keyboard.press('Enter');
        let shown = await web.rest(page, page.waits + 6);
        assert.strictEqual(web.cells_difference(shown.cells, model[6].cells), null, 'a+b converted');
        assert.strictEqual(await page.$eval('#line_input', e => e.value), '', 'the field emptied');
        // Next is any key.
        await page.tap('#next');
        shown = await web.rest(page);
        assert.strictEqual(web.cells_difference(shown.cells, model[7].cells), null, 'Next');
        await page.tap('#practice_switch');
        await web.rest(page);
        const small = await page.$$eval('#next, #back, #predictions button', els => els.filter(e => {
            const r = e.getBoundingClientRect();
            return r.width < 44 || r.height < 44;
        }).map(e => e.textContent));
        assert.deepStrictEqual(small, [], 'targets under 44 px');
        await page.close();
    });
}
