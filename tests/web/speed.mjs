// The page's speed in headless Chromium, printed, never asserted: from the
// navigation until the page can run, the default run and 10^6 plain steps
// (medians of five, inside the worker and from the click to the pixels).
// Usage: node speed.mjs URL
import { chromium } from 'playwright-core';

const url = process.argv[2];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const browser = await chromium.launch({
    executablePath: process.env.VITRELL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
});
const ready = [];
let page;
for (let i = 0; i < 5; ++i) {
    await page?.context().close();
    page = await (await browser.newContext({ locale: 'ru-RU' })).newPage();
    await page.goto(url);
    await page.waitForSelector('html[data-ready=true]');
    ready.push(await page.evaluate(() => window.vitrellPage.readyAt));
}

async function Runs(steps, count) {
    await page.getByRole('textbox', { name: 'i', exact: true }).fill(steps);
    const inside = [];
    const answer = [];
    for (let i = 0; i < count; ++i) {
        const runs = await page.evaluate(() => window.vitrellPage.runs);
        await page.getByRole('button', { name: 'Вычислить' }).click();
        await page.waitForFunction((n) => window.vitrellPage.runs > n, runs, { timeout: 60000 });
        const [ms, total] = await page.evaluate(() => [window.vitrellPage.lastRunMs, window.vitrellPage.lastAnswerMs]);
        inside.push(ms);
        answer.push(total);
    }
    return `in the worker ${median(inside).toFixed(1)} ms, click to pixels ${median(answer).toFixed(1)} ms (first ${answer[0].toFixed(1)} ms, ${inside[0].toFixed(1)} ms in the worker)`;
}

// The worker's warm-up run goes first.
await new Promise((resolve) => setTimeout(resolve, 300));
console.log(`page ready: median ${median(ready).toFixed(0)} ms of 5 loads (${ready.map((v) => v.toFixed(0)).join(', ')})`);
console.log(`default run (1500 steps): ${await Runs('1500', 5)}`);
console.log(`10^6 plain steps: ${await Runs('1000000', 5)}`);
await browser.close();
