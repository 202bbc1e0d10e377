// The page in Debian's headless Chromium, driven through its accessible
// names, against vitrell-cli for the same texts: listing lines, plot pixels,
// failure texts, the fingerprint and the CSV; then the error box, the cancel
// of a long run, the About text, the keys, the plot menu and an accessibility
// check. VITRELL_WEB_SITE is the built page, VITRELL_CLI the command line.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const require = createRequire(import.meta.url);
const site = process.env.VITRELL_WEB_SITE;
const cli = process.env.VITRELL_CLI;
const port = Number(process.env.VITRELL_WEB_PORT || 8765);
const url = `http://127.0.0.1:${port}/index.html`;
const scratch = mkdtempSync(join(tmpdir(), 'vitrell-web-'));

const kEdits = { steps: 'i', q: 'q', r: 'r', b: 'b', h: 'h', x0: 'X[0]', y0: 'Y[0]', z0: 'Z[0]' };
const kStart = { steps: '1500', q: '10', r: '28', b: '3', h: '0,007', x0: '0,1', y0: '0,1', z0: '0,1' };
const kPointStart = { ...kStart, h: '0.007', x0: '0.1', y0: '0.1', z0: '0.1' };
const kPlots = [
    { control: 'iimg', file: 'time.png' },
    { control: 'iimg2', file: 'xy.png' },
    { control: 'iimg3', file: 'zy.png' },
];

// The names the helpers find the controls by, in the page's two languages.
const kNames = {
    ru: { calculate: 'Вычислить', detailed: 'Подробно', results: 'Результаты расчёта', fingerprint: 'Отпечаток SHA-256' },
    en: { calculate: 'Calculate', detailed: 'Detailed', results: 'Calculation results', fingerprint: 'SHA-256 fingerprint' },
};
const kCyrillic = /[\u0400-\u04ff]/;

let server;
let browser;

// The command line's run of the same texts: its listing lines, its failure
// as the error box reads it, its plots' folder and its fingerprint.
function CliRun(row, texts) {
    const plots = join(scratch, `${row.name}-plots`);
    const args = ['--separator', row.separator, '--plots', plots, '--fingerprint'];
    for (const [key, text] of Object.entries(texts)) args.push(`--${key}`, text);
    if (row.detailed) args.push('--detailed');
    const result = spawnSync(cli, args, { encoding: 'utf8', maxBuffer: 1 << 28 });
    const lines = result.stdout === '' ? [] : result.stdout.replace(/\n$/, '').split('\n');
    const failed = result.status !== 0;
    // A text that is no number fails before the run: the command line names
    // the option before the run's own message.
    const failure = failed ? result.stderr.trim().replace(/^vitrell-cli: --\w+: /, '').replace(/ The decimal separator is .*$/, '') : null;
    const fingerprint = failed ? null : lines.pop();
    return { lines, failure, plots: failed ? null : plots, fingerprint };
}

async function NewPage(locale) {
    const context = await browser.newContext({ locale, acceptDownloads: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await page.waitForSelector('html[data-ready=true]');
    page.errors = errors;
    page.names = kNames[locale.startsWith('en') ? 'en' : 'ru'];
    return page;
}

async function TypeTexts(page, texts) {
    for (const [key, name] of Object.entries(kEdits))
        await page.getByRole('textbox', { name, exact: true }).fill(texts[key]);
}

// Starts a run (a click on the calculate button unless told another way)
// and waits for its answer; returns the listing's lines and the error box's
// text (closed again), or null.
async function Run(page, { detailed = false, start = null } = {}) {
    await page.getByRole('checkbox', { name: page.names.detailed }).setChecked(detailed);
    const runs = await page.evaluate(() => window.vitrellPage.runs);
    await (start ? start() : page.getByRole('button', { name: page.names.calculate }).click());
    await page.waitForFunction((n) => window.vitrellPage.runs > n, runs, { timeout: 120000 });
    return ReadResult(page);
}

async function ReadResult(page) {
    const text = await page.getByRole('textbox', { name: page.names.results }).inputValue();
    const box = page.getByRole('alertdialog', { name: 'Vitrell' });
    let failure = null;
    if (await box.isVisible()) {
        failure = await box.locator('#errorText').textContent();
        await box.getByRole('button', { name: 'OK' }).click();
    }
    return { lines: text === '' ? [] : text.split('\n'), failure };
}

// How many pixels of the plot differ from the PNG's, decoded by the browser
// with no colour conversion; -1 when the sizes differ.
async function PixelsDiffering(page, control, png) {
    return page.evaluate(async ({ control, data }) => {
        const canvas = document.getElementById(control);
        const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const blob = await (await fetch(`data:image/png;base64,${data}`)).blob();
        const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) return -1;
        const decoded = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        decoded.drawImage(bitmap, 0, 0);
        const want = decoded.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let differing = 0;
        for (let i = 0; i < want.length; i += 4) {
            if (want[i] !== shown[i] || want[i + 1] !== shown[i + 1] || want[i + 2] !== shown[i + 2]) ++differing;
        }
        return differing;
    }, { control, data: png.toString('base64') });
}

async function AllWhite(page, control) {
    return page.evaluate((id) => {
        const canvas = document.getElementById(id);
        return canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.every((v) => v === 255);
    }, control);
}

before(async () => {
    assert.ok(site && existsSync(join(site, 'index.html')), 'VITRELL_WEB_SITE names the built page');
    assert.ok(cli && existsSync(cli), 'VITRELL_CLI names vitrell-cli');
    server = spawn('python3', ['-m', 'http.server', '-d', site, '--bind', '127.0.0.1', String(port)], { stdio: 'ignore' });
    browser = await chromium.launch({
        executablePath: process.env.VITRELL_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync'],
    });
    // The server answers once it listens.
    for (let i = 0; i < 100; ++i) {
        try {
            await fetch(url);
            return;
        } catch {
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }
    throw new Error(`no server at ${url}`);
});

after(async () => {
    await browser?.close();
    server?.kill();
    rmSync(scratch, { recursive: true, force: true });
});

// Each row: the texts typed, the page's language and so its separator, and
// what the command line is told.
const kRuns = [
    { name: 'default_run', locale: 'ru-RU', separator: ',', texts: kStart },
    { name: 'detailed_run', locale: 'ru-RU', separator: ',', texts: { ...kStart, steps: '300' }, detailed: true },
    { name: 'point_separator', locale: 'en-US', separator: '.', texts: kPointStart },
    { name: 'comma_text_under_point_language', locale: 'en-US', separator: '.', texts: kStart },
    { name: 'text_not_a_number', locale: 'ru-RU', separator: ',', texts: { ...kStart, q: 'abc' } },
    { name: 'overflow', locale: 'ru-RU', separator: ',', texts: { ...kStart, h: '1e300' } },
    { name: 'division_by_zero_after_listing', locale: 'ru-RU', separator: ',', texts: { ...kStart, h: '0' } },
    { name: 'invalid_operation', locale: 'ru-RU', separator: ',', texts: { ...kStart, steps: '1e30' } },
    { name: 'huge_count_out_of_memory', locale: 'ru-RU', separator: ',', texts: { ...kStart, steps: '2000000000' } },
];

describe('runs equal the command line', () => {
    const pages = {};
    after(async () => {
        for (const page of Object.values(pages)) await page.context().close();
    });
    for (const row of kRuns) {
        test(row.name, { timeout: 120000 }, async () => {
            pages[row.locale] ??= await NewPage(row.locale);
            const page = pages[row.locale];
            const want = CliRun(row, row.texts);
            await TypeTexts(page, row.texts);
            const got = await Run(page, { detailed: row.detailed });
            assert.deepEqual(got.lines, want.lines);
            assert.equal(got.failure, want.failure);
            if (want.plots) {
                for (const plot of kPlots) {
                    const png = readFileSync(join(want.plots, plot.file));
                    assert.equal(await PixelsDiffering(page, plot.control, png), 0, plot.control);
                }
                await page.getByRole('button', { name: page.names.fingerprint }).click();
                await page.waitForFunction((f) => document.getElementById('ofingerprint').value === f, want.fingerprint);
            } else if (want.lines.length === 0) {
                // Failed before anything was drawn: the run had blanked the plots.
                for (const plot of kPlots) assert.ok(await AllWhite(page, plot.control), plot.control);
            }
            assert.deepEqual(page.errors, []);
        });
    }
});

describe('the window', { timeout: 300000 }, () => {
    let page;
    before(async () => {
        page = await NewPage('ru-RU');
    });
    after(async () => page.context().close());

    test('trajectory_csv_equals_the_command_line', async () => {
        await Run(page);
        const download = page.waitForEvent('download');
        await page.getByRole('button', { name: 'Траектория в CSV' }).click();
        const file = await (await download).path();
        const csv = join(scratch, 'trajectory.csv');
        assert.equal(spawnSync(cli, ['--separator', ',', '--trajectory', csv]).status, 0);
        assert.equal(readFileSync(file, 'utf8'), readFileSync(csv, 'utf8'));
    });

    test('default_texts_labels_and_tab_order', async () => {
        for (const [key, name] of Object.entries(kEdits))
            assert.equal(await page.getByRole('textbox', { name, exact: true }).inputValue(), kStart[key]);
        assert.equal(await page.getByRole('textbox', { name: 'h', exact: true }).getAttribute('title'), 'Point of step');
        assert.equal(await page.getByRole('textbox', { name: 'i', exact: true }).getAttribute('title'), 'Quantity of steps');
        assert.equal(await page.locator('#Label7').textContent(), 'i  =');
        await page.getByRole('button', { name: 'Вычислить' }).focus();
        const order = [];
        for (let i = 0; i < 12; ++i) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        assert.deepEqual(order, ['bclose', 'mmemo', 'eh', 'ef3', 'ea1', 'ea2', 'ea3', 'ef1', 'ef2', 'ei', 'cdat', 'bhelp']);
    });

    test('enter_in_an_edit_and_alt_accelerator_run', async () => {
        await TypeTexts(page, { ...kStart, steps: '10' });
        let got = await Run(page, { start: () => page.getByRole('textbox', { name: 'q', exact: true }).press('Enter') });
        assert.match(got.lines[0], /^X1\.x \[ 10 \]= /);
        await page.getByRole('textbox', { name: 'i', exact: true }).fill('20');
        got = await Run(page, { start: () => page.keyboard.press('Alt+KeyD') });
        assert.match(got.lines[0], /^X1\.x \[ 20 \]= /);
    });

    test('error_box_text_and_focus_back', async () => {
        await TypeTexts(page, { ...kStart, b: '3x' });
        const edit = page.getByRole('textbox', { name: 'b', exact: true });
        await edit.press('Enter');
        const box = page.getByRole('alertdialog', { name: 'Vitrell' });
        await box.waitFor();
        assert.equal(await box.locator('#errorText').textContent(), "'3x' is not a valid floating point value.");
        await page.keyboard.press('Enter');
        await box.waitFor({ state: 'hidden' });
        assert.equal(await page.evaluate(() => document.activeElement.id), 'ea3');
        await edit.fill('3');
    });

    test('long_run_shows_progress_and_cancels', async () => {
        await TypeTexts(page, { ...kStart, steps: '5000000' });
        await page.getByRole('checkbox', { name: 'Подробно' }).setChecked(true);
        await page.getByRole('button', { name: 'Вычислить' }).click();
        const progress = page.getByRole('dialog', { name: 'Vitrell: расчёт' });
        await progress.waitFor();
        await page.waitForFunction(() => /Шаг [\d\s ]+ из 5[\s ]000[\s ]000/.test(document.getElementById('progressText').textContent));
        await progress.getByRole('button', { name: 'Прервать' }).click();
        const box = page.getByRole('alertdialog', { name: 'Vitrell' });
        await box.waitFor();
        assert.equal(await box.locator('#errorText').textContent(), 'Расчёт прерван пользователем.');
        await box.getByRole('button', { name: 'OK' }).click();
        // The lines written before the cancel stay, and the page runs again.
        const partial = await page.getByRole('textbox', { name: 'Результаты расчёта' }).inputValue();
        assert.match(partial, /^X1\.x \[ 0 \]= 0,1\n/);
        await page.waitForSelector('html[data-ready=true]');
        await TypeTexts(page, kStart);
        const got = await Run(page, { detailed: false });
        assert.equal(got.failure, null);
        assert.equal(got.lines[0], 'X1.x [ 1500 ]= 4,96650248938901');
    });

    test('run_beyond_the_page_memory_says_out_of_memory_and_the_page_goes_on', async () => {
        // 5 * 10^7 steps need 2.4 GB of samples, more than the page's 2 GiB.
        await TypeTexts(page, { ...kStart, steps: '50000000' });
        let got = await Run(page);
        assert.equal(got.failure, 'Out of memory.');
        await TypeTexts(page, kStart);
        got = await Run(page);
        assert.equal(got.failure, null);
        assert.equal(got.lines[0], 'X1.x [ 1500 ]= 4,96650248938901');
    });

    test('nul_inside_an_edit_shifts_the_following_fields', async () => {
        // Each text reaches the run whole: q's NUL stays in q's text, and r,
        // b, h and the start keep theirs.
        await TypeTexts(page, { ...kStart, q: '10\u00005' });
        const got = await Run(page);
        assert.equal(got.failure, "'10\u00005' is not a valid floating point value.");
        await TypeTexts(page, { ...kStart, steps: '10', z0: '0,1\u0000' });
        assert.equal((await Run(page)).failure, "'0,1\u0000' is not a valid floating point value.");
        await TypeTexts(page, kStart);
    });

    test('fingerprint_of_a_failed_run_still_shows_the_last_hash', async () => {
        await TypeTexts(page, kStart);
        await Run(page);
        const button = page.getByRole('button', { name: 'Отпечаток SHA-256' });
        await button.click();
        await page.waitForFunction(() => /^[0-9a-f]{64}$/.test(document.getElementById('ofingerprint').value));
        await TypeTexts(page, { ...kStart, h: '0' });
        assert.equal((await Run(page)).failure, 'Floating point division by zero.');
        await button.click();
        const box = page.getByRole('alertdialog', { name: 'Vitrell' });
        await box.waitFor();
        assert.equal(await box.locator('#errorText').textContent(), 'Нет траектории: сначала выполните расчёт.');
        assert.equal(await page.evaluate(() => document.getElementById('ofingerprint').value), '');
        await box.getByRole('button', { name: 'OK' }).click();
        await TypeTexts(page, kStart);
    });

    test('detailed_run_out_of_memory_keeps_none_of_the_lines_written', async () => {
        // 10^7 detailed steps write some 1.1 GB of lines, more than a page
        // can hold: the run fails and the lines written before stay, as in
        // the window. Read inside the page: the listing is too large to ask
        // for whole.
        const fresh = await NewPage('ru-RU');
        try {
            await TypeTexts(fresh, { ...kStart, steps: '10000000' });
            await fresh.getByRole('checkbox', { name: 'Подробно' }).setChecked(true);
            await fresh.getByRole('button', { name: 'Вычислить' }).click();
            await fresh.waitForFunction(() => window.vitrellPage.runs > 0, null, { timeout: 240000 });
            const box = fresh.getByRole('alertdialog', { name: 'Vitrell' });
            assert.equal(await box.locator('#errorText').textContent(), 'Out of memory.');
            const kept = await fresh.evaluate(() => {
                const text = document.getElementById('mmemo').value;
                const lines = text.split('\n');
                return { count: lines.length, first: lines[0], last: lines[lines.length - 1] };
            });
            assert.ok(kept.count > 1000000, `${kept.count} lines kept`);
            assert.equal(kept.first, 'X1.x [ 0 ]= 0,1');
            // The last line kept is whole: the command line's at that place.
            const cliLine = spawnSync('/bin/sh', ['-c', `"$0" --separator , --detailed --steps 10000000 | sed -n '${kept.count}{p;q}'`, cli],
                { encoding: 'utf8' });
            assert.equal(kept.last, cliLine.stdout.replace(/\n$/, ''));
            assert.deepEqual(fresh.errors, []);
        } finally {
            await fresh.context().close();
        }
    });

    test('about_text_replaces_the_listing', async () => {
        for (let i = 0; i < 2; ++i) await page.getByRole('button', { name: 'О программе' }).click();
        await page.waitForFunction(() => document.getElementById('mmemo').value.startsWith(' Название'));
        const lines = (await page.getByRole('textbox', { name: 'Результаты расчёта' }).inputValue()).split('\n');
        assert.equal(lines.length, 5);
        assert.equal(lines[0], ' Название: программа для изучения Vitrell');
        assert.equal(lines[2], ' ');
        assert.match(lines[3], /^ Версия: \d+\.\d+\.\d+\.\d+$/);
        assert.match(lines[4], /^ Сайт: https?:\/\//);
    });

    test('plot_click_copies_its_png_and_menu_saves_it', async () => {
        await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: `http://127.0.0.1:${port}` });
        await Run(page);
        await page.getByRole('img', { name: 'Фазовый портрет X1 от X2' }).click();
        await page.waitForFunction(() => document.documentElement.dataset.copied === 'iimg2');
        const copied = await page.evaluate(async () => {
            const [item] = await navigator.clipboard.read();
            const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
            return btoa(String.fromCharCode(...bytes));
        });
        assert.equal(await PixelsDiffering(page, 'iimg2', Buffer.from(copied, 'base64')), 0);
        await page.getByRole('img', { name: 'Фазовый портрет X3 от X2' }).click({ button: 'right' });
        const download = page.waitForEvent('download');
        await page.getByRole('menuitem', { name: 'Сохранить как PNG…' }).click();
        const saved = await download;
        assert.equal(saved.suggestedFilename(), 'vitrell-x3-x2.png');
        assert.equal(await PixelsDiffering(page, 'iimg3', readFileSync(await saved.path())), 0);
    });

    test('no_accessibility_violations', async () => {
        await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
        const result = await page.evaluate(() => window.axe.run(document));
        assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
    });
});

// Every text of the page a user or a screen reader meets before a run: the
// text nodes and the names, descriptions, tooltips and shortcuts.
async function PageTexts(page) {
    return page.evaluate(() => {
        const texts = [document.title];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) texts.push(node.data);
        for (const element of document.querySelectorAll('*')) {
            for (const attribute of ['aria-label', 'title', 'aria-keyshortcuts']) {
                if (element.hasAttribute(attribute)) texts.push(`${element.id} ${attribute}: ${element.getAttribute(attribute)}`);
            }
        }
        return texts.filter((text) => text.trim() !== '');
    });
}

describe('the page in an English browser', { timeout: 300000 }, () => {
    let page;
    before(async () => {
        page = await NewPage('en-US');
    });
    after(async () => page.context().close());

    test('every_text_and_name_is_english', async () => {
        assert.deepEqual((await PageTexts(page)).filter((text) => kCyrillic.test(text)), []);
        assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
        assert.equal(await page.title(), 'Vitrell, a program for studying the Lorenz equations');
        for (const name of ['Calculate', 'Close', 'About', 'Trajectory as CSV', 'SHA-256 fingerprint'])
            assert.ok(await page.getByRole('button', { name, exact: true }).isVisible(), name);
        assert.equal(await page.getByRole('button', { name: 'Calculate' }).getAttribute('aria-keyshortcuts'), 'Alt+C');
        assert.equal(await page.getByRole('button', { name: 'About' }).getAttribute('aria-keyshortcuts'), 'Alt+A');
        assert.ok(await page.getByRole('checkbox', { name: 'Detailed' }).isVisible());
        assert.ok(await page.getByRole('textbox', { name: 'Calculation results' }).isVisible());
        assert.equal(await page.getByRole('img', { name: 'Phase portrait of X1 against X2' }).getAttribute('aria-describedby'), 'iimg2Description');
        assert.equal(await page.locator('#iimg2Description').textContent(),
            'Phase plane: X1 against X2. A click copies the picture to the clipboard; the right button opens a menu: copy or save as a PNG file.');
        // The texts that were English stay so.
        assert.equal(await page.getByRole('textbox', { name: 'h', exact: true }).getAttribute('title'), 'Point of step');
        assert.equal(await page.locator('#Label7').textContent(), 'i  =');
    });

    test('start_texts_take_the_point_and_the_first_click_runs', async () => {
        for (const [key, name] of Object.entries(kEdits))
            assert.equal(await page.getByRole('textbox', { name, exact: true }).inputValue(), kPointStart[key]);
        const want = CliRun({ name: 'english_start', separator: '.' }, kPointStart);
        const got = await Run(page);
        assert.equal(got.failure, null);
        assert.deepEqual(got.lines, want.lines);
        assert.equal(got.lines[0], 'X1.x [ 1500 ]= 4.96650248938901');
    });

    test('fingerprint_without_a_run_says_so_in_english', async () => {
        const fresh = await NewPage('en-US');
        try {
            await fresh.getByRole('button', { name: 'SHA-256 fingerprint' }).click();
            const box = fresh.getByRole('alertdialog', { name: 'Vitrell' });
            await box.waitFor();
            assert.equal(await box.locator('#errorText').textContent(), 'No trajectory: run a calculation first.');
            await box.getByRole('button', { name: 'OK' }).click();
        } finally {
            await fresh.context().close();
        }
    });

    test('progress_in_english_and_the_engine_message_as_it_is', async () => {
        await TypeTexts(page, { ...kPointStart, steps: '5000000' });
        await page.getByRole('checkbox', { name: 'Detailed' }).setChecked(true);
        await page.getByRole('button', { name: 'Calculate' }).click();
        const progress = page.getByRole('dialog', { name: 'Vitrell: calculation' });
        await progress.waitFor();
        await page.waitForFunction(() => /^Step [\d,]+ of 5,000,000\nLines in the listing: [\d,]+$/.test(document.getElementById('progressText').textContent));
        assert.ok(await progress.getByRole('progressbar', { name: 'Calculation progress' }).isVisible());
        await progress.getByRole('button', { name: 'Cancel' }).click();
        const box = page.getByRole('alertdialog', { name: 'Vitrell' });
        await box.waitFor();
        // The engine's messages are not translated, as in the window.
        assert.equal(await box.locator('#errorText').textContent(), 'Расчёт прерван пользователем.');
        await box.getByRole('button', { name: 'OK' }).click();
        await page.waitForSelector('html[data-ready=true]');
        await page.getByRole('checkbox', { name: 'Detailed' }).setChecked(false);
        await TypeTexts(page, kPointStart);
    });

    test('accelerators_and_plot_menu_in_english', async () => {
        await page.keyboard.press('Alt+KeyA');
        await page.waitForFunction(() => document.getElementById('mmemo').value.startsWith(' '));
        // Each button has a letter of its own: C calculates, O closes.
        await page.keyboard.press('Alt+KeyC');
        await page.waitForFunction(() => document.getElementById('mmemo').value.startsWith('X1.x [ 1500 ]= 4.96650248938901'));
        assert.equal(await page.getByRole('button', { name: 'Close' }).getAttribute('aria-keyshortcuts'), 'Alt+O');
        assert.equal(page.url(), url);
        await page.getByRole('img', { name: 'Phase portrait of X3 against X2' }).click({ button: 'right' });
        const menu = page.getByRole('menu', { name: 'Picture' });
        assert.deepEqual(await menu.getByRole('menuitem').allTextContents(), ['Copy', 'Save as PNG…']);
        await page.keyboard.press('Escape');
    });

    test('no_accessibility_violations_in_english', async () => {
        await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
        const result = await page.evaluate(() => window.axe.run(document));
        assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), []);
        assert.deepEqual(page.errors, []);
    });
});
