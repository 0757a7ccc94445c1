// Opens the web edition in headless chromium for the tests, the screenshot
// and the benchmark, and reads what the page shows.
'use strict';
const child_process = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const url = require('url');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..', '..');

// The page: IPN_HTML, or the one web/build makes; its address.
const page_file = () => process.env.IPN_HTML || path.join(repo, 'build-web', 'ipn.html');
const page_address = () => url.pathToFileURL(page_file()).href;

// The browser: IPN_CHROMIUM, or chromium found on PATH.
function find_chromium() {
    if (process.env.IPN_CHROMIUM) return process.env.IPN_CHROMIUM;
    for (const dir of (process.env.PATH || '').split(path.delimiter))
        for (const name of ['chromium', 'chromium-browser']) {
            const file = path.join(dir, name);
            try {
                fs.accessSync(file, fs.constants.X_OK);
                return file;
            } catch {}
        }
    throw new Error('no chromium on PATH; set IPN_CHROMIUM to the browser to use');
}

// Starts a headless browser with a profile of its own, removed on close.
async function launch() {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ipn-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    // The browser's sandbox cannot start as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: find_chromium(), headless: true,
                                            userDataDir: profile, args});
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(profile, {recursive: true, force: true});
    };
    return browser;
}

// One browser for every suite of the process: started for the first that
// asks for it, closed when the last has let it go.
let shared_browser = null, browser_users = 0;
function use_browser() {
    browser_users++;
    if (!shared_browser) shared_browser = launch();
    return shared_browser;
}
async function release_browser() {
    if (--browser_users > 0 || !shared_browser) return;
    const browser = shared_browser;
    shared_browser = null;
    await (await browser).close();
}

// Opens the page in a new window of the browser, at the address's fragment
// given ('' for none), and waits for the program's first wait. Each page has
// a window of its own, so that pages of suites that run side by side are all
// shown: a tab behind another gets no animation frames. Errors on the page,
// and a dialog it opens (as markup run as script would), fail the test that
// reads the page next.
async function open_page(browser, viewport = {width: 1280, height: 800}, fragment = '') {
    const page = await browser.newPage({type: 'window'});
    await page.setViewport(viewport);
    page.errors = [];
    page.on('pageerror', e => page.errors.push(String(e)));
    page.on('console', m => m.type() === 'error' && page.errors.push(m.text()));
    page.on('dialog', d => {
        page.errors.push('a dialog opened: ' + d.message());
        d.dismiss();
    });
    await page.goto(page_address() + fragment);
    page.waits = 0;
    await rest(page);
    return page;
}

// In the page: waits until the program has come to rest at a wait numbered
// n or more (or has ended), then sends what the page shows: the wait count,
// the kind of wait, each row's text without trailing blanks, each row's
// cells as hex, two digits each of byte, text colour and background, the
// panel (null while it is hidden) as shown_panel gives it, and the text of
// every live region of the page.
function rest_in_page(n) {
    const d = document.body.dataset;
    const resting = () => d.wait === 'end' || (Number(d.waits) >= n && d.wait !== '');
    const read_panel = () => {
        if (document.getElementById('panel').hidden) return null;
        const part = name => document.getElementById('panel_' + name);
        const lines = el => (el.textContent === '' ? [] : el.textContent.split('\n'));
        const expression = part('expression'), mark = expression.querySelector('mark');
        let mark_at = 0;
        for (let n = expression.firstChild; mark && n !== mark; n = n.nextSibling)
            mark_at += n.textContent.length;
        return {table: lines(part('table')), input_title: part('input_title').textContent,
                input: expression.textContent, mark: mark ? [mark_at, mark.textContent.length] : [0, 0],
                caret: part('caret').textContent, step_title: part('step_title').textContent,
                step: part('step').textContent,
                keys: [part('keys_title').textContent, ...lines(part('keys'))],
                tree: part('tree').hidden ? '' : [...part('tree').querySelectorAll('text')]
                    .map(t => t.textContent).join('')};
    };
    const read = () => {
        const text = [...document.getElementById('screen').children].map(
            row => row.textContent.replace(/ +$/, ''));
        const hex = v => v.toString(16).padStart(2, '0');
        const cells = window.ipnScreen().map(row => row.map(c => c.map(hex).join('')).join(''));
        const live = [...document.querySelectorAll('[aria-live]')].map(e => e.textContent);
        return {waits: Number(d.waits), wait: d.wait, text, cells, panel: read_panel(), live};
    };
    if (resting()) return read();
    return new Promise((resolve, reject) => {
        const watch = new MutationObserver(() => {
            if (!resting()) return;
            watch.disconnect();
            clearTimeout(timer);
            resolve(read());
        });
        watch.observe(document.body, {attributes: true});
        const timer = setTimeout(() => {
            watch.disconnect();
            reject(new Error(`no rest at wait ${n}: waits ${d.waits}, wait "${d.wait}"`));
        }, 30000);
    });
}

// Waits for the program's next rest after the last one seen (or the n-th
// wait) and returns where it stands and what the page shows.
async function rest(page, n = page.waits + 1) {
    const state = await page.evaluate(rest_in_page, n);
    if (page.errors.length) throw new Error('the page reported: ' + page.errors.join('; '));
    page.waits = state.waits;
    return state;
}

// What the page shows now.
const screen = page => page.evaluate(rest_in_page, 0);

// The native program's output for the arguments, with input on standard
// input, as text in the encoding given.
function native(args, input = '', encoding = 'utf8') {
    const ipn = process.env.IPN_PATH || path.join(repo, 'build', 'ipn');
    return child_process.execFileSync(ipn, args, {input, maxBuffer: 1 << 30}).toString(encoding);
}

// The plain display's screens for the given input: the built ipn with
// standard output a pipe, each screen's 25 rows.
function plain_screens(input) {
    const out = native([], input, 'latin1');
    const screens = out.split('\f\n');
    screens.pop(); // what follows the last form feed
    return screens.map(s => s.split('\n').slice(0, 25));
}

// The screen model and the panel at every wait of the web display over the
// native page (web_twin.cpp), for lines from file or typed, and the keys
// given as the page gives them (bytes, -1 for a key without one):
// The native twin of the page run with args over the keys: its waits,
// [{wait, cells, panel}], wait being 'key', 'line' or 'end', panel the panel
// as the display handed it over, or null.
function run_twin(args, keys) {
    const twin = process.env.IPN_TWIN || path.join(repo, 'build', 'web', 'tests', 'web_twin');
    const out = child_process.execFileSync(twin, args,
                                           {input: keys.join(' '), maxBuffer: 1 << 30});
    const lines = out.toString('latin1').split('\n');
    const waits = [];
    for (let i = 0; i + 26 < lines.length; i += 27)
        waits.push({wait: lines[i].replace(/^wait /, ''), cells: lines.slice(i + 1, i + 26),
                    panel: JSON.parse(lines[i + 26].replace(/^panel /, ''))});
    return waits;
}

// The twin's waits over the lines of file (typed with the keys where file
// is null); {practice: true}: in practice.
function twin_waits(file, keys, {practice = false} = {}) {
    return run_twin([...(practice ? ['--practice'] : []), ...(file ? [file] : [])], keys);
}

// What the page must show of a panel the display handed over (as
// twin_waits gives it): its lines and parts, the marked characters as
// [first, count] and the caret line under them; null for no panel.
function shown_panel(p) {
    if (!p) return null;
    const mark = p.mark_width > 0 ? [p.mark_at, p.mark_width] : [0, 0];
    return {table: p.table, input_title: p.input_title, input: p.input, mark,
            caret: ' '.repeat(mark[0]) + '^'.repeat(mark[1]), step_title: p.step_title,
            step: p.step, keys: p.keys, tree: p.tree};
}

// Where two screens' cells (as rest gives them) first differ, in words, or
// null when they are the same.
function cells_difference(got, want) {
    for (let y = 0; y < 25; y++) {
        if (got[y] === want[y]) continue;
        let x = 0;
        while (got[y].slice(6 * x, 6 * x + 6) === want[y].slice(6 * x, 6 * x + 6)) x++;
        const cell = (row, x) => row.slice(6 * x, 6 * x + 6).replace(/(..)(..)(..)/, '$1 $2 $3');
        return `row ${y + 1}, column ${x + 1}: ${cell(got[y], x)} where ${cell(want[y], x)} ` +
               `was expected (byte, text colour, background)`;
    }
    return null;
}

// The keys of a test, each as puppeteer presses it and as the key codes the
// page gives the program for it: the bytes a terminal sends, the arrows'
// codes of their own.
const key_bytes = {Enter: [13], Backspace: [127], 'Control+U': [21], 'Control+D': [4],
                   Escape: [27], ArrowLeft: [-5]};
function bytes_of(key) {
    if (key_bytes[key]) return key_bytes[key];
    if ([...key].length === 1) return [...Buffer.from(key)];
    throw new Error('no bytes for the key ' + key);
}

// Presses a key given as puppeteer names it ("Control+U" for a chord).
async function press_key(page, key) {
    const parts = key.split('+');
    if (parts.length === 2 && parts[1]) {
        await page.keyboard.down(parts[0]);
        await page.keyboard.press(parts[1]);
        await page.keyboard.up(parts[0]);
    } else {
        await page.keyboard.press(key);
    }
}

// Presses a key with the browser's own input and waits for the rest after
// the program has taken each byte it sends.
async function press(page, key, bytes = 1) {
    await press_key(page, key);
    return rest(page, page.waits + bytes);
}

// Pastes text into the page, as a clipboard would, and waits for the rest
// after the program has taken each byte of it (or the given count of
// waits: 1 for lines that the page loads as the exercises).
async function paste(page, text, waits = Buffer.byteLength(text)) {
    await page.evaluate(text => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        document.getElementById('screen').dispatchEvent(
            new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
    return rest(page, page.waits + waits);
}

// Types a line with its Enter, as a paste, and goes on through its trace to
// the next prompt.
async function type_line(page, line) {
    let shown = await paste(page, line + '\n');
    while (shown.wait === 'key') [shown] = await send(page);
    return shown;
}

// Sends count key presses to the page's key handling directly, one at each
// rest, without the browser's input, which takes a frame or two for each
// key: for runs of many keys whose kind is not under test. Returns what the
// page showed at each rest after a key.
async function send(page, count = 1, key = ' ') {
    const states = await page.evaluate(async (count, key, rest_source) => {
        const rest_at = eval(rest_source);
        const states = [];
        for (let i = 0; i < count; i++) {
            const n = Number(document.body.dataset.waits) + 1;
            document.getElementById('screen').dispatchEvent(
                new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
            states.push(await rest_at(n));
        }
        return states;
    }, count, key, '(' + rest_in_page.toString() + ')');
    if (page.errors.length) throw new Error('the page reported: ' + page.errors.join('; '));
    page.waits = states[states.length - 1].waits;
    return states;
}

// Chooses an exercise file, or "" for typed lines, and waits for the first
// wait of the new run.
async function choose(page, name) {
    await page.select('#source', name);
    return rest(page);
}

// Clicks a control of the page with the mouse and waits for the program's
// next rest.
async function click(page, id) {
    await page.click('#' + id);
    return rest(page);
}

// The page of a suite whose tests each start at the first wait of typed
// lines: a new one for the first test, then the same one begun again (with
// Restart, or by choosing typed lines again after an exercise file), in a
// fraction of the time a page load takes.
async function restarted(browser, page) {
    if (!page) return open_page(browser);
    if ((await page.$eval('#source', s => s.value)) !== '')
        await choose(page, '');
    else
        await click(page, 'restart');
    return page;
}

// Activates a control of the page from the page's own script, which takes a
// round trip where a click with the mouse takes several frames, and waits
// for the program's next rest: for runs of many clicks.
async function activate(page, id) {
    const state = await page.evaluate((id, rest_source) => {
        const n = Number(document.body.dataset.waits) + 1;
        document.getElementById(id).click();
        return eval(rest_source)(n);
    }, id, '(' + rest_in_page.toString() + ')');
    if (page.errors.length) throw new Error('the page reported: ' + page.errors.join('; '));
    page.waits = state.waits;
    return state;
}

module.exports = {repo, page_file, native, page_address, find_chromium, launch, use_browser,
                  release_browser, open_page, rest, rest_in_page, screen, press, press_key, paste,
                  type_line, send, choose, click, restarted, activate, plain_screens, run_twin,
                  twin_waits,
                  shown_panel, cells_difference, bytes_of};
