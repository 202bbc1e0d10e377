// The page after the default run, as a PNG: node screenshot.mjs URL OUT.png
import { chromium } from 'playwright-core';

const [url, out] = process.argv.slice(2);
const browser = await chromium.launch({
    executablePath: process.env.VITRELL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
});
const page = await (await browser.newContext({ locale: 'ru-RU', viewport: { width: 1000, height: 740 } })).newPage();
await page.goto(url);
await page.waitForSelector('html[data-ready=true]');
await page.getByRole('button', { name: 'Вычислить' }).click();
await page.waitForFunction(() => window.vitrellPage.runs > 0);
await page.screenshot({ path: out });
await browser.close();
