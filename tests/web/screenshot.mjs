// The page after the default run, as a PNG, in a browser of LOCALE
// (ru-RU unless told): node screenshot.mjs URL OUT.png [LOCALE]
import { chromium } from 'playwright-core';

const [url, out, locale = 'ru-RU'] = process.argv.slice(2);
const browser = await chromium.launch({
    executablePath: process.env.VITRELL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
});
const page = await (await browser.newContext({ locale, viewport: { width: 1000, height: 740 } })).newPage();
await page.goto(url);
await page.waitForSelector('html[data-ready=true]');
// The default button, whatever its language.
await page.locator('#bOk').click();
await page.waitForFunction(() => window.vitrellPage.runs > 0);
await page.screenshot({ path: out });
await browser.close();
