// Prints HTML files to PDF with one browser, for the handouts' tests: each
// argument is a pair HTML=PDF; the files print one after the other.
// Usage: node web/tests/print_pdf.js page.html=page.pdf ...
'use strict';
const web = require('./browser.js');

(async () => {
    const browser = await web.launch();
    try {
        const page = await browser.newPage();
        for (const pair of process.argv.slice(2)) {
            const at = pair.lastIndexOf('=');
            await page.goto('file://' + pair.slice(0, at), {waitUntil: 'load'});
            await page.pdf({path: pair.slice(at + 1), preferCSSPageSize: true});
        }
    } finally {
        await browser.close();
    }
})().catch(e => {
    console.error(e.message);
    process.exit(1);
});
