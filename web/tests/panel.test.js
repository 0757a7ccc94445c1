// The teaching panel on the page: at every wait it shows the text the web
// display handed over natively (web_twin), only its step's sentences are in
// a live region, and it goes beside the screen on a wide window and below it
// on a narrow one.
'use strict';
const assert = require('node:assert');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

// The tests that start at the first wait of typed lines share one page.
let browser, page;
before(async () => (browser = await web.use_browser()));
after(async () => {
    if (page) await page.close();
    await web.release_browser();
});

const long_line = 'a+'.repeat(42) + 'a'; // 85 bytes
const long_expression = 'a+b*c-d/e%f^g+h*(i-j)/k%l-m+n*o^p^q-r/s+t*u-v%w+x*y-z+1+2*3-4/5+6*7-8';

// Each case: a line typed at the prompt, and what the panel must show at
// some of the key waits after it (0: the first), beside the comparison with
// the native panel at every wait.
const cases = [
    {name: 'the push of * over +', line: 'a+b*c', at: {
        3: {input: 'a+b*c#', mark: [3, 1], step_title: 'This step',
            step: 'Step 4 of 7: The symbol read, *, has priority 3; the top of the stack, +, has 2. ' +
                  '3 is above 2: * is pushed.'},
        5: {mark: [5, 1], step: 'Step 6 of 7: The symbol read, the end marker #, has priority 0; ' +
                                'the top of the stack, *, has 3. 0 is not above 3: * is popped to ' +
                                'the tape, and # stays to meet the new top. The end marker pops ' +
                                'all that is left.'}}},
    {name: 'the power groups to the right', line: 'a^b^c', at: {
        3: {mark: [3, 1], step: 'Step 4 of 7: The symbol read, ^, has priority 5; the top of the ' +
                                'stack, ^, has 4. 5 is above 4: ^ is pushed. The power groups to ' +
                                'the right: the later ^ is done first.'}}},
    {name: 'parentheses dropped', line: '(a+b)*c', at: {
        5: {mark: [4, 1], step: 'Step 6 of 9: The ) read meets the ( on top of the stack: both ' +
                                'are dropped, and neither goes to the tape.'},
        9: {mark: [7, 1], step: 'The end marker # meets the # on the stack: the conversion is done.'}}},
    {name: 'two operators side by side', line: 'a + * b', at: {
        0: {input: 'a+*b#', mark: [1, 2], caret: ' ^^', step_title: 'Why it is refused',
            step: 'An operator cannot follow an operator: * needs an operand before it. Put an ' +
                  'operand between + and *, or remove one of them.'}}},
    {name: 'a ( never closed', line: '(a', at: {
        0: {input: '(a#', mark: [0, 1], caret: '^', step_title: 'Why it is refused'}}},
    // The page names the character, which the program's panel cannot.
    {name: 'a character outside ASCII, shown as ?', line: 'a+\u00e9', at: {
        0: {input: 'a+??#', mark: [2, 1], caret: '  ^',
            step: 'The character \u00e9 (U+00E9), outside plain ASCII, is not part of an ' +
                  'expression: operands are single letters or digits, operators + - * / % ^. ' +
                  'Remove it.'}},
     page_says: ['A character outside plain ASCII', 'The character \u00e9 (U+00E9), outside plain ASCII,']},
    {name: 'a blank line', line: '   ', at: {
        0: {input: '', mark: [0, 0], caret: '', step_title: 'This step',
            step: 'The line is blank: there is nothing to convert.'}}},
    {name: 'a line too long', line: long_line, at: {
        0: {input: '', mark: [0, 0], step_title: 'Why it is refused',
            step: 'The line is too long: it may hold 79 characters, and 78 once the blanks are ' +
                  'squeezed out. Shorten it.'}}},
];

// Checks the page's panel against the native one at wait i, and that the
// page's one live region holds the step's sentences alone; page_says: the
// words of the program's step that the page says otherwise, and how.
function check(shown, model, i, page_says = ['', '']) {
    const want = web.shown_panel(model[i].panel);
    want.step = want.step.replace(...page_says);
    assert.deepStrictEqual(shown.panel, want, `the panel at wait ${i}`);
    assert.deepStrictEqual(shown.live, [want.step], `the live region at wait ${i}`);
}

for (const c of cases) {
    test('the panel at every wait: ' + c.name, async () => {
        page = await web.restarted(browser, page);
        const bytes = [...Buffer.from(c.line), 13];
        const model = web.twin_waits(null, [...bytes, ...Array(40).fill(32)]);
        let shown = await web.screen(page);
        check(shown, model, 0);
        assert.strictEqual(shown.panel.step, 'Type an expression and press Enter.');
        assert.deepStrictEqual(shown.panel.keys, ['Keys', 'Enter: convert the line',
                                                  'Ctrl-U: clear it; Ctrl-D: end']);
        assert.strictEqual(shown.panel.table[0], 'symbol        read  on stack');
        shown = await web.paste(page, c.line + '\n');
        let i = bytes.length;
        for (let k = 0; shown.wait === 'key'; k++) {
            check(shown, model, i, c.page_says);
            for (const [part, value] of Object.entries(c.at[k] || {}))
                assert.deepStrictEqual(shown.panel[part], value, `${part} at key wait ${k}`);
            [shown] = await web.send(page);
            i++;
        }
        assert.strictEqual(shown.wait, 'line');
        check(shown, model, i);
        assert.strictEqual(shown.panel.step, 'Type an expression and press Enter.');
    });
}

// After the evaluation's last step the page draws the tree the native
// program shows beside the screen: its nodes in the Polish notation the
// program hands over, its leaves from left to right the operands in the
// line's order, each operator above its operands, and the three notations
// as the program's step names them; Left back to the last step hides it.
test('the tree beside the screen, as the native program shows it', async () => {
    for (const [line, conversion, evaluation] of [['(a+b)*c-d/e', 15, 9], ['7', 1, 1]]) {
        page = await web.restarted(browser, page);
        const bytes = [...Buffer.from(line), 13];
        const keys = [...bytes, ...Array(conversion).fill(32), 101, ...Array(evaluation).fill(32)];
        const model = web.twin_waits(null, [...keys, 260, 32]);
        await web.paste(page, line + '\n');
        await web.send(page, conversion);
        await web.send(page, 1, 'e');
        let [shown] = (await web.send(page, evaluation)).slice(-1);
        const native = model[keys.length].panel;
        assert.ok(native.tree.length > 0, 'the native program shows a tree');
        check(shown, model, keys.length);
        assert.strictEqual(shown.panel.tree, native.tree);
        const drawn = await page.evaluate(() => {
            const figure = document.getElementById('panel_tree');
            const at = t => [Number(t.getAttribute('x')), Number(t.getAttribute('y'))];
            return {nodes: [...figure.querySelectorAll('text')].map(t => [t.textContent,
                                                                         t.getAttribute('class'),
                                                                         ...at(t)]),
                    paths: figure.querySelectorAll('path').length,
                    forms: figure.querySelector('pre').textContent};
        });
        const leaves = drawn.nodes.filter(n => n[1] === 'leaf').sort((a, b) => a[2] - b[2]);
        assert.strictEqual(leaves.map(n => n[0]).join(''), line.replace(/[^a-z0-9]/g, ''));
        assert.strictEqual(drawn.paths, drawn.nodes.length - 1);
        // Root first: the root on the top row, each operator's operands
        // below it.
        assert.ok(drawn.nodes.every(n => n[3] >= drawn.nodes[0][3]));
        for (const form of drawn.forms.split('\n'))
            assert.ok(native.step.includes(form), `${form} in: ${native.step}`);
        [shown] = await web.send(page, 1, 'ArrowLeft');
        check(shown, model, keys.length + 1);
        assert.strictEqual(shown.panel.tree, '');
    }
});

test('the panel at the end of input says so', async () => {
    page = await web.restarted(browser, page);
    await web.press(page, 'Control+D');
    const shown = await web.screen(page);
    assert.strictEqual(shown.wait, 'end');
    check(shown, web.twin_waits(null, [4]), 1);
    assert.strictEqual(shown.panel.step, 'The input has ended: every line has been read.');
});

// In the page: where the parts of the page are, and whether anything is
// wider than its box.
function layout_in_page() {
    const box = id => {
        const r = document.getElementById(id).getBoundingClientRect();
        return {left: r.left, right: r.right, top: r.top, bottom: r.bottom};
    };
    // The expression is cut on purpose (the next test).
    const overflows = [...document.querySelectorAll('#panel pre, #panel p, #panel h2')]
        .filter(e => !e.closest('#panel_input') && e.scrollWidth > e.clientWidth + 1)
        .map(e => e.id);
    const root = document.documentElement;
    return {place: document.getElementById('stage').dataset.place, screen: box('screen'),
            panel: box('panel'), window_overflow: root.scrollWidth > root.clientWidth, overflows,
            font: parseFloat(getComputedStyle(document.getElementById('panel')).fontSize),
            columns: new Set([...document.getElementById('panel').children]
                                 .map(c => Math.round(c.getBoundingClientRect().left))).size};
}

// Each window: where the panel goes, in how many columns, and whether the
// page scrolls sideways (the screen at its smallest cell is wider than it).
const windows = [
    {width: 1920, height: 1080, place: 'beside', columns: 1},
    {width: 1280, height: 800, place: 'beside', columns: 1},
    {width: 1024, height: 768, place: 'beside', columns: 1},
    {width: 800, height: 1000, place: 'below', columns: 2},
    {width: 390, height: 844, place: 'below', columns: 1, scrolls: true},
];

test('beside the screen on a wide window, below it on a narrow one, nothing cut', async () => {
    const page = await web.open_page(browser, windows[0]);
    // The longest sentence of a trace, four lines on the narrowest panel.
    await web.paste(page, 'a^b^c\n');
    await web.send(page, 3);
    for (const w of windows) {
        await page.setViewport(w);
        // The page hears of the new size with the next frame.
        await page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
        const l = await page.evaluate(layout_in_page);
        const what = `${w.width} x ${w.height}`;
        assert.strictEqual(l.place, w.place, what);
        assert.strictEqual(l.columns, w.columns, what);
        if (w.place === 'beside') {
            assert.ok(l.panel.left >= l.screen.right, `${what}: the panel right of the screen`);
            assert.ok(Math.abs(l.panel.top - l.screen.top) < 1 && l.panel.bottom <= l.screen.bottom + 1,
                      `${what}: the panel as high as the screen: ${JSON.stringify(l)}`);
        } else {
            assert.ok(l.panel.top >= l.screen.bottom, `${what}: the panel below the screen`);
        }
        assert.strictEqual(l.window_overflow, Boolean(w.scrolls),
                           `${what}: wider than the window only with the smallest screen`);
        assert.deepStrictEqual(l.overflows, [], `${what}: nothing wider than its part of the panel`);
        assert.ok(l.font >= 13, `${what}: a font of ${l.font} px`);
    }
    await page.close();
});

// In the page: the boxes of the controls, the prediction buttons, the
// screen and the step's sentences, and the window's size.
function boxes_in_page() {
    const box = e => {
        const r = e.getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom].map(Math.round);
    };
    const of = selector => [...document.querySelectorAll(selector)].map(box);
    return {controls: of('#controls > *, #predictions button'), screen: box(screen_el()),
            step: of('#panel_step_title, #panel_step'), predictions: of('#predictions button'),
            window: [innerWidth, innerHeight]};
    function screen_el() { return document.getElementById('screen'); }
}

test('over a practice line the controls stay put, and the screen, sentences and predictions are in view',
     async () => {
    for (const viewport of [{width: 1280, height: 800}, {width: 800, height: 600},
                            {width: 1024, height: 768}, {width: 1920, height: 1080}]) {
        const what = `${viewport.width} x ${viewport.height}`;
        const page = await web.open_page(browser, viewport);
        await web.click(page, 'practice_switch');
        let shown = await web.paste(page, 'a*(b+c)/d%e\n');
        const first = await page.evaluate(boxes_in_page);
        for (let step = 0; shown.wait === 'key'; step++) {
            const b = await page.evaluate(boxes_in_page);
            assert.deepStrictEqual(b.controls, first.controls, `${what}: the controls at step ${step}`);
            const [w, h] = b.window;
            for (const [name, r] of [['screen', b.screen], ...b.step.map(r => ['sentences', r]),
                                     ...b.predictions.map(r => ['a prediction', r])])
                assert.ok(r[0] >= 0 && r[1] >= 0 && r[2] <= w && r[3] <= h,
                          `${what}: ${name} in view at step ${step}: ${r}`);
            [shown] = await web.send(page);
        }
        await page.close();
    }
});

// In the page: whether the stage is in full screen, the cell's height, and
// the boxes of the screen and the panel against the window's.
function full_screen_in_page() {
    const box = id => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
    };
    return {full: document.fullscreenElement === document.getElementById('stage'),
            pressed: document.getElementById('full_screen').getAttribute('aria-pressed'),
            cell: document.getElementById('screen').firstChild.getBoundingClientRect().height,
            in_view: box('screen') && box('panel'), focus: document.activeElement.id};
}

test('full screen at 1920 x 1080: the screen and the panel, large; F at a key wait, Escape back',
     async () => {
    const page = await web.open_page(browser, {width: 1920, height: 1080});
    const state = async full => {
        await page.waitForFunction(full => (document.fullscreenElement !== null) === full, {}, full);
        // The page fits itself to the display with the change.
        await page.evaluate(() => new Promise(r => requestAnimationFrame(() => r())));
        return page.evaluate(full_screen_in_page);
    };
    await page.click('#full_screen');
    let s = await state(true);
    assert.deepStrictEqual([s.full, s.pressed, s.in_view, s.focus], [true, 'true', true, 'screen']);
    assert.ok(s.cell >= 24, `cells of ${s.cell} px`);
    // Escape leaves it, and is no key for the program.
    const waits = (await web.screen(page)).waits;
    await web.press_key(page, 'Escape');
    s = await state(false);
    assert.deepStrictEqual([s.full, s.pressed], [false, 'false']);
    assert.strictEqual((await web.screen(page)).waits, waits, 'Escape was not typed');
    // At a line wait f is typed; at a key wait F and f toggle full screen.
    assert.strictEqual((await web.press(page, 'f')).text[2], 'Enter input string:f');
    await web.press(page, 'Backspace');
    await web.paste(page, 'a+b\n');
    await web.press_key(page, 'F');
    assert.ok((await state(true)).full, 'F at a key wait');
    await web.press_key(page, 'f');
    assert.ok(!(await state(false)).full, 'f again');
    assert.strictEqual((await web.screen(page)).waits, page.waits, 'neither F nor f was a key');
    await page.close();
});

test('a long expression shows the part around the symbol being read', async () => {
    page = await web.restarted(browser, page);
    let shown = await web.paste(page, long_expression + '\n');
    let cut_left = false;
    while (shown.wait === 'key') {
        const view = await page.evaluate(() => {
            const input = document.getElementById('panel_input');
            const box = input.getBoundingClientRect();
            const mark = input.querySelector('mark').getBoundingClientRect();
            const cut = side => getComputedStyle(input, side).content !== 'none';
            // The "..." over either cut end takes three characters.
            const dots = 3 * mark.width;
            return {visible: mark.left >= box.left + (cut('::before') ? dots : 0) - 1 &&
                             mark.right <= box.right - (cut('::after') ? dots : 0) + 1,
                    cut_left: cut('::before'), cut_right: cut('::after')};
        });
        assert.ok(view.visible, `the mark at ${shown.panel.mark[0]} is in view`);
        cut_left = cut_left || view.cut_left;
        assert.ok(view.cut_left || view.cut_right, 'the expression is cut');
        [shown] = await web.send(page);
    }
    assert.ok(cut_left, 'the start was cut off towards the end');
});
