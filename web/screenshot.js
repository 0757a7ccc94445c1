// Makes docs/web.png (or OUT): the web edition in headless chromium, in the
// middle of converting a*(b+c)/d%e. Build the page first with web/build.
// Usage: node web/screenshot.js [OUT]
'use strict';
const path = require('path');
const web = require('./tests/browser.js');

(async () => {
    const out = process.argv[2] || path.join(web.repo, 'docs', 'web.png');
    const browser = await web.launch();
    try {
        const page = await web.open_page(browser, {width: 1200, height: 760});
        for (const key of [...'a*(b+c)/d%e', 'Enter']) await web.press(page, key);
        await web.send(page, 8);
        // No focus ring, and the cursor shown rather than caught mid-blink.
        await page.evaluate(() => document.activeElement.blur());
        await page.addStyleTag({content: '* { animation: none !important; }'});
        await page.screenshot({path: out});
        console.log(out);
    } finally {
        await browser.close();
    }
})();
