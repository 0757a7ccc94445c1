// Prints the figures of the web edition: the page's size raw and gzipped,
// the time from opening the file to the first frame, the time per key press
// and per Back, the time a long pasted line takes and Back after it, and
// the time the page takes to make the largest handouts.
// Build the page first with web/build.
// Usage: node web/bench.js
'use strict';
const fs = require('fs');
const zlib = require('zlib');
const web = require('./tests/browser.js');

const median = a => [...a].sort((x, y) => x - y)[a.length >> 1];
const percentile = (a, p) => [...a].sort((x, y) => x - y)[Math.min(a.length - 1, Math.floor(a.length * p))];
const ms = v => v.toFixed(2) + ' ms';

// In the page: installs window.ipn_timing, the waits the measures share: for
// the program's rest after wait number n (or its end), and for the frame
// painted after the next.
function install_timing() {
    const d = document.body.dataset;
    const next_rest = n => new Promise(resolve => {
        const watch = new MutationObserver(() => {
            if (d.wait === 'end' || (Number(d.waits) >= n && d.wait)) {
                watch.disconnect();
                resolve();
            }
        });
        watch.observe(document.body, {attributes: true});
    });
    const painted = () => new Promise(r => requestAnimationFrame(() => setTimeout(r)));
    window.ipn_timing = {next_rest, painted};
}

// In the page: presses count keys, or clicks Back count times, one at each
// rest, and measures each from the key to the rest (the program has run and
// the grid is up to date) and to the frame painted after it.
function measure_in_page(count, what) {
    const d = document.body.dataset;
    const {next_rest, painted} = window.ipn_timing;
    return (async () => {
        const to_rest = [], to_paint = [];
        const back = document.getElementById('back');
        for (let i = 0; i < count && d.wait !== 'end' && !(what === 'back' && back.disabled); i++) {
            await painted();
            const n = Number(d.waits) + 1, t0 = performance.now();
            const resting = next_rest(n);
            if (what === 'back') back.click();
            else document.getElementById('screen').dispatchEvent(
                new KeyboardEvent('keydown', {key: ' ', bubbles: true, cancelable: true}));
            await resting;
            to_rest.push(performance.now() - t0);
            await painted();
            to_paint.push(performance.now() - t0);
        }
        return {to_rest, to_paint};
    })();
}

// In the page: pastes a line of size bytes and its line end at the prompt,
// then presses a key at its summary, and measures each from the event to the
// rest and to the frame painted after it.
function paste_in_page(size) {
    const d = document.body.dataset;
    const {next_rest, painted} = window.ipn_timing;
    const timed = async (n, what) => {
        await painted();
        const t0 = performance.now();
        const resting = next_rest(n);
        what();
        await resting;
        const rest = performance.now() - t0;
        await painted();
        return {rest, paint: performance.now() - t0};
    };
    return (async () => {
        const line = 'a+'.repeat((size - 1) >> 1) + 'a';
        const data = new DataTransfer();
        data.setData('text/plain', line + '\n');
        const paste = await timed(Number(d.waits) + line.length + 1, () =>
            document.getElementById('screen').dispatchEvent(
                new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true})));
        const row_5 = document.getElementById('screen').children[4].textContent.trim();
        const next = await timed(Number(d.waits) + 1, () =>
            document.getElementById('screen').dispatchEvent(
                new KeyboardEvent('keydown', {key: ' ', bubbles: true, cancelable: true})));
        return {paste, next, row_5};
    })();
}

(async () => {
    const html = fs.readFileSync(web.page_file());
    console.log(`page size: ${html.length} bytes, ${zlib.gzipSync(html, {level: 9}).length} gzipped`);

    const browser = await web.launch();
    try {
        const loads = [], paints = [];
        for (let i = 0; i < 10; i++) {
            const page = await web.open_page(browser);
            await page.waitForFunction(() => performance.getEntriesByName('ipn-first-paint').length);
            const mark = name => page.evaluate(n => performance.getEntriesByName(n)[0].startTime, name);
            loads.push(await mark('ipn-first-frame'));
            paints.push(await mark('ipn-first-paint'));
            await page.close();
        }
        console.log(`opening the file to the first frame in the grid: median ${ms(median(loads))}, ` +
                    `painted: median ${ms(median(paints))} (10 loads)`);

        const page = await web.open_page(browser);
        await web.choose(page, 'long.txt');
        await page.evaluate(install_timing);
        const keys = await page.evaluate(measure_in_page, 280, 'key');
        console.log(`key press to rest, ${keys.to_rest.length} keys of long.txt: median ` +
                    `${ms(median(keys.to_rest))}, 99th percentile ${ms(percentile(keys.to_rest, 0.99))}`);
        console.log(`key press to the frame painted: median ${ms(median(keys.to_paint))}, ` +
                    `99th percentile ${ms(percentile(keys.to_paint, 0.99))}`);
        await web.choose(page, 'long.txt');
        await web.send(page, 200);
        const backs = await page.evaluate(measure_in_page, 50, 'back');
        console.log(`Back (the key Left), ${backs.to_rest.length} times within long.txt: median ` +
                    `${ms(median(backs.to_rest))} to rest, ${ms(median(backs.to_paint))} painted`);
        await page.close();

        for (const [size, name] of [[50 * 1024, '50 KB'], [1024 * 1024, '1 MB']]) {
            const page = await web.open_page(browser);
            await page.evaluate(install_timing);
            const r = await page.evaluate(paste_in_page, size);
            if (r.row_5 !== 'Error 6, line too long') throw new Error(`the ${name} line: ${r.row_5}`);
            console.log(`a line of ${name} pasted at the prompt: ${ms(r.paste.rest)} to rest, ` +
                        `${ms(r.paste.paint)} painted; the key after it: ${ms(r.next.rest)} to rest, ` +
                        `${ms(r.next.paint)} painted`);
            await page.close();
        }

        // A handout of the most exercises a set holds, made in the page
        // (the click runs the program to the end of the document) and
        // opened in a tab.
        for (const what of ['worksheet', 'answer_key']) {
            const page = await web.open_page(browser);
            const opened = new Promise(resolve => page.once('popup', resolve));
            const took = await page.evaluate(what => {
                document.getElementById('handouts_button').click();
                document.getElementById('new_count').value = '1000';
                document.getElementById('new_seed').value = '42';
                document.getElementById('of_new').checked = true;
                const t0 = performance.now();
                document.getElementById(what).click();
                return performance.now() - t0;
            }, what);
            const tab = await opened;
            const size = await page.evaluate(url => fetch(url).then(r => r.text()).then(t => t.length),
                                             tab.url());
            console.log(`the ${what.replace('_', ' ')} of 1000 exercises from the page: ${ms(took)}, ` +
                        `${size} characters`);
            await tab.close();
            await page.close();
        }
    } finally {
        await browser.close();
    }
})();
