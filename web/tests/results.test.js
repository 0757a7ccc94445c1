// The results of practice on the page: the set's summary at the end of a
// set, and "Save results", which downloads the results file. For the same
// keys the page's screens, the summary among them, and its saved file equal
// the native program's (web_twin with the command line's results file) but
// for the time taken; the student's name, asked for at the first save, and
// the rows are kept across a reload.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const web = require('./browser.js');

let browser;
before(async () => (browser = await web.use_browser()));
after(() => web.release_browser());

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'ipn-results-'));
after(() => fs.rmSync(scratch, {recursive: true, force: true}));

// The screen's cells as hex (as rest and twin_waits give them) and the
// panel, the time taken said in words put as "TIME": the one thing that
// differs between two runs of the same keys.
const time_words = String.raw`\d+\.\d seconds|\d+ min \d\d s|\d+ h \d\d min`;
// The blanks after it go too: a longer time leaves fewer before the key
// prompt.
const time_said =
    new RegExp(`(time taken: |Time taken: |right the first time; )(${time_words}) *`, 'g');
function timeless_cells(cells) {
    return cells.map(row => {
        const text = row.replace(/(..)..../g, (_, b) => String.fromCharCode(parseInt(b, 16)));
        const colours = row.replace(/..(....)/g, '$1');
        return text.replace(time_said, '$1TIME ') + ' ' + colours;
    });
}
const timeless = text => text.replace(time_said, '$1TIME ');

// The rows of a results file, each a list of its fields, the seconds
// column (the ninth) left out. The fields are plain but for the student's.
function rows_of(csv) {
    assert.ok(csv.endsWith('\r\n'), 'each row ends in CR LF');
    return csv.slice(0, -2).split('\r\n').map(row => {
        const m = /^("(?:[^"]|"")*"|[^,]*),(.*)$/.exec(row);
        const fields = [m[1], ...m[2].split(',')];
        fields.splice(8, 1);
        return fields;
    });
}

// The native program over the lines of file with the keys, in practice,
// its results file written for the student named: its waits (twin_waits)
// and the file. Lines typed with the keys where file is null.
function native_run(file, keys, set, student) {
    const csv = path.join(scratch, `native-${Date.now()}-${Math.random()}.csv`);
    const waits = web.run_twin(['--practice', '--set', set, '--results', csv, '--student', student,
                                ...(file ? [file] : [])],
                               keys);
    return {waits, csv: fs.readFileSync(csv, 'utf8')};
}

// Lets the page download into a folder of its own; the file downloaded
// next is read with downloaded().
async function allow_downloads(page) {
    const dir = fs.mkdtempSync(path.join(scratch, 'downloads-'));
    const cdp = await page.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir});
    page.downloads = dir;
}
async function downloaded(page) {
    for (let i = 0; i < 200; i++) {
        const names = fs.readdirSync(page.downloads).filter(n => !n.endsWith('.crdownload'));
        if (names.length === 1) {
            const file = path.join(page.downloads, names[0]);
            const text = fs.readFileSync(file, 'utf8');
            fs.rmSync(file);
            return {name: names[0], text};
        }
        await new Promise(resolve => setTimeout(resolve, 50));
    }
    throw new Error('nothing was downloaded');
}

// The key code the program reads for a key as puppeteer names it.
const code_of = key => ({Enter: 13, 'Control+D': 4})[key] ?? key.charCodeAt(0);

// Opens the page at the fragment with no name kept, and waits for its first
// rest: the page's storage is the browser's, shared by the tests.
async function open_unnamed(fragment) {
    const page = await web.open_page(browser, undefined, fragment);
    await page.evaluate(() => localStorage.removeItem('ipn.student'));
    await reload(page);
    return page;
}
async function reload(page) {
    await page.reload();
    page.waits = 0;
    await web.rest(page);
}

// Gives the page each key in turn (as puppeteer names it), checking its
// rest after each against the native wait of the same keys, and returns
// the rests.
async function play(page, keys, model) {
    const check = (shown, m, what) => {
        assert.strictEqual(shown.wait, m.wait, what);
        assert.deepStrictEqual(timeless_cells(shown.cells), timeless_cells(m.cells), what);
        const want = web.shown_panel(m.panel);
        if (want) want.step = timeless(want.step);
        if (shown.panel) shown.panel.step = timeless(shown.panel.step);
        assert.deepStrictEqual(shown.panel, want, what);
    };
    let shown = await web.screen(page);
    check(shown, model[0], 'the first wait');
    const rests = [shown];
    for (let i = 0; i < keys.length && shown.wait !== 'end'; i++) {
        if (keys[i] === 'Control+D') shown = await web.press(page, keys[i]);
        else [shown] = await web.send(page, 1, keys[i]);
        check(shown, model[i + 1], `after key ${i + 1} (${keys[i]})`);
        rests.push(shown);
    }
    assert.strictEqual(shown.wait, 'end', 'the keys end the set');
    return rests;
}

// The keys of a set of practice: predictions over and over, right and
// wrong as they fall and every fourth the answer asked for; at the summary
// of the first line its evaluation, predicted the same way, then the same
// again; Space to the end of input.
function set_keys(file, set) {
    const conversion = Array(100).fill([...'tpo ']).flat();
    const first = native_run(file, [...conversion, ...Array(400).fill(' ')].map(code_of), set, '');
    const summary = first.waits.findIndex(m => m.panel && m.panel.offers_evaluation);
    assert.ok(summary > 0, 'the first line ends at its summary');
    return [...conversion.slice(0, summary), 'e', ...Array(40).fill([...'pc ']).flat(),
            ...conversion, ...Array(400).fill(' ')];
}

test('a set practised on the page: its summary and its saved results as the program makes them',
     async () => {
    // The set as the command line makes it, and names it in its results.
    const lines = path.join(scratch, 'set.txt');
    fs.writeFileSync(lines, web.native(['--exercises', '2', '--seed', '1']));
    const plain_csv = path.join(scratch, 'plain.csv');
    web.native(['--practice', '--exercises', '2', '--seed', '1', '--results', plain_csv]);
    const set = rows_of(fs.readFileSync(plain_csv, 'utf8'))[1][1];
    assert.match(set, /^exercises=2 seed=1 length=\d+-\d+$/);

    const student = 'Zoë "Z", 2nd';
    const keys = set_keys(lines, set);
    const native = native_run(lines, keys.map(code_of), set, student);
    const page = await open_unnamed('#exercises=2&seed=1&practice');
    await allow_downloads(page);
    const offered = () => page.$eval('#results_controls', e => !e.hidden);
    assert.ok(!(await offered()), 'nothing to save before a row');
    const rests = await play(page, keys, native.waits);

    // The summary waited for a key before the end: the set's results.
    const summary = rests[rests.length - 2];
    assert.strictEqual(summary.text[2], 'Results of the set: ' + set);
    assert.strictEqual(summary.panel.step_title, 'The set');

    // Right, wrong and answered predictions, and an evaluation, are in the
    // rows; the program's own file holds the same but for the seconds.
    const want = rows_of(native.csv);
    assert.strictEqual(want.length, 3);
    const sum = column => want.slice(1).reduce((n, r) => n + Number(r[column]), 0);
    for (const [column, what] of [[5, 'right first'], [6, 'answers shown'], [7, 'wrong guesses'],
                                  [8, 'evaluation steps']])
        assert.ok(sum(column) > 0, `the keys give ${what}`);

    // The first save asks for the name; the rows made before it take it.
    assert.ok(await offered(), 'rows to save');
    await page.click('#save_results');
    assert.ok(await page.$eval('#results_name', e => e.open), 'the name is asked for');
    await page.click('#results_name button[type="submit"]');
    assert.ok(await page.$eval('#results_name', e => e.open), 'an empty name is no name');
    await page.type('#student_name', student);
    await page.keyboard.press('Enter');
    const file = await downloaded(page);
    assert.match(file.name, /^ipn-results-.*\.csv$/);
    assert.deepStrictEqual(rows_of(file.text), want);
    assert.match(file.text.split('\r\n')[1], /,\d+\.\d,\d+,\d+$/,
                 'the seconds as the program writes them');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen');
    // A file the teacher's class report reads whole.
    const saved = path.join(scratch, file.name);
    fs.writeFileSync(saved, file.text);
    assert.match(web.native(['--class-report', saved]), /Zoë/);
    await page.close();
});

// Practice switched off and on again within a set begins its line again in
// a new run: the rows go on with the exercise's own number.
test('a run begun again within a set numbers its exercises as the set does', async () => {
    const lines = path.join(scratch, 'again.txt');
    fs.writeFileSync(lines, web.native(['--exercises', '3', '--seed', '7']));
    const plain_csv = path.join(scratch, 'again.csv');
    web.native(['--practice', '--exercises', '3', '--seed', '7', '--results', plain_csv]);
    const want = rows_of(fs.readFileSync(plain_csv, 'utf8')).map(r => r.slice(1, 4));
    const spaces = native_run(lines, Array(300).fill(32), 'set', '').waits;
    const second = spaces.findIndex((m, i) => i > 0 && m.panel.step.startsWith('Step 1 of'));
    assert.ok(second > 0, 'the second exercise begins');

    const page = await open_unnamed('#exercises=3&seed=7&practice');
    await allow_downloads(page);
    await web.send(page, second);
    await web.click(page, 'practice_switch');
    await web.click(page, 'practice_switch');
    let shown = await web.screen(page);
    while (shown.wait !== 'end') [shown] = await web.send(page);
    await page.click('#save_results');
    await page.type('#student_name', 'Ann');
    await page.keyboard.press('Enter');
    const got = rows_of((await downloaded(page)).text);
    assert.deepStrictEqual(got.map(r => r.slice(1, 4)), want, 'the set, each number, each line');
    await page.close();
});

test('the name is asked for once; it and the rows are kept across a reload', async () => {
    const student = 'Ann';
    const page = await open_unnamed('#practice');
    await allow_downloads(page);
    await web.type_line(page, 'a+b');
    await page.click('#save_results');
    await page.type('#student_name', student);
    await page.keyboard.press('Enter');
    const first = (await downloaded(page)).text;
    assert.match(first, /^student,.*\r\nAnn,lines typed,1,a\+b,/);

    // Reloaded: the rows and the name are kept. A line of practice and
    // Ctrl-D: the summary, and the rows saved at once under the name kept,
    // the new one as the program wrote it.
    await reload(page);
    assert.ok(await page.$eval('#results_controls', e => !e.hidden), 'the row kept');
    const line = [...'a*(b-c)', 'Enter'];
    const tries = [...line, ...Array(12).fill([...'ptod ']).flat(), ...Array(30).fill(' ')];
    const line_end = native_run(null, tries.map(code_of), 'lines typed', student)
                         .waits.findIndex((m, i) => i > line.length && m.wait === 'line');
    const keys = [...tries.slice(0, line_end), 'Control+D', ' '];
    const native = native_run(null, keys.map(code_of), 'lines typed', student);
    const rests = await play(page, keys, native.waits);
    assert.strictEqual(rests[rests.length - 2].panel.step_title, 'The set',
                       'the summary at Ctrl-D');
    await page.click('#save_results');
    assert.ok(!(await page.$eval('#results_name', e => e.open)), 'the name is not asked again');
    const file = await downloaded(page);
    assert.strictEqual(file.name, 'ipn-results-Ann.csv');
    assert.deepStrictEqual(rows_of(file.text),
                           [...rows_of(first), ...rows_of(native.csv).slice(1)]);
    await page.close();
});
