// The window's behaviour on the page: the buttons, Enter and the
// accelerators, the listing, the plots drawn from the engine's pixels, the
// error box, the progress of a long run and its cancel, the plot menu, and
// the trajectory and fingerprint. The runs happen in worker.js.
const $ = (id) => document.getElementById(id);

// The browser's language gives the decimal separator, as the desktop's
// locale does; asked at every run.
function DecimalSeparator() {
    const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal');
    return part ? part.value : '.';
}

// The page speaks the browser's language as the window speaks the
// desktop's: English for an English browser, from the window's own table
// (built from its .ts beside the page), Russian as written otherwise.
const english = /^en\b/i.test(navigator.language || '');
const table = english ? await (await fetch('vitrell_en.json')).json() : {};

// The page's text for source, a Russian text as the page writes it.
const Tr = (source) => table[source] ?? source;

// text with %1, %2… replaced by args, as Qt's arg() fills them.
const Arg = (text, ...args) => text.replace(/%(\d)/g, (place, n) => (n >= 1 && n <= args.length ? args[n - 1] : place));

// The source of an element whose letter after "&" is underlined: the
// table's key for it, as the window writes it.
function MnemonicSource(element) {
    return [...element.childNodes].map((node) => (node.nodeName === 'U' ? `&${node.textContent}` : node.textContent)).join('');
}

// Writes text, "&" before its underlined letter, into element; returns the
// letter.
function SetMnemonic(element, text) {
    const at = text.indexOf('&');
    const letter = text.charAt(at + 1);
    const underlined = document.createElement('u');
    underlined.textContent = letter;
    element.replaceChildren(text.slice(0, at), underlined, text.slice(at + 2));
    return letter;
}

// Puts the page's static texts into English: each text, name and tooltip
// found in the table, the underlined letters and their shortcuts too; and
// writes the start texts with the browser's separator, so the first click
// runs as it stands.
function TranslatePage() {
    document.documentElement.lang = 'en';
    for (const element of document.querySelectorAll('*')) {
        for (const attribute of ['aria-label', 'title']) {
            const value = element.getAttribute(attribute);
            if (value !== null && value in table) element.setAttribute(attribute, table[value]);
        }
        if (element.querySelector(':scope > u')) {
            const letter = SetMnemonic(element, Tr(MnemonicSource(element)));
            const button = element.closest('button');
            if (button?.hasAttribute('aria-keyshortcuts')) button.setAttribute('aria-keyshortcuts', `Alt+${letter.toUpperCase()}`);
        }
    }
    const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const text = node.data.trim();
        if (text !== '' && text in table) node.data = node.data.replace(text, table[text]);
    }
    const separator = DecimalSeparator();
    for (const input of document.querySelectorAll('input[type=text]')) input.value = input.value.replaceAll(',', separator);
}

const kCancelled = 'Расчёт прерван пользователем.';
// From then on a run shows its progress and can be cancelled.
const kProgressAfterMs = 250;

const page = {
    readyAt: null, // ms from the navigation's start until the first run can go
    lastRunMs: null, // the last run inside the worker
    lastAnswerMs: null, // the last run from the click to its pixels on the canvases
    runs: 0,
};
window.vitrellPage = page;

let worker = null;
let plots = [];
let canvases = [];
let hasPicture = [];
let run = null; // the run under way: its start, timer, and the lines told so far
const waiting = new Map(); // answers other than a run's, by kind

function StartWorker() {
    worker = new Worker('worker.js');
    worker.onmessage = (event) => Heard(event.data);
    // A failure the module could not turn into a message ends the run with
    // the browser's text, and a fresh worker takes the next.
    worker.onerror = (event) => {
        event.preventDefault();
        if (!run) return;
        worker.terminate();
        EndRun();
        StartWorker();
        ShowError(event.message || '');
    };
}

function Heard(message) {
    if (message.kind === 'ready') {
        if (canvases.length === 0) MakePlots(message.plots);
        if (page.readyAt === null) {
            page.readyAt = performance.now();
            document.documentElement.dataset.ready = 'true';
        }
    } else if (message.kind === 'progress') {
        if (run) Progressed(message);
    } else if (message.kind === 'done') {
        if (run) Finished(message);
    } else {
        const answer = waiting.get(message.kind);
        waiting.delete(message.kind);
        if (answer) answer(message);
    }
}

function Ask(kind) {
    return new Promise((resolve) => {
        waiting.set(kind, resolve);
        worker.postMessage({ kind });
    });
}

function MakePlots(rows) {
    plots = rows;
    const holder = $('plots');
    rows.forEach((row, i) => {
        const canvas = document.createElement('canvas');
        canvas.id = row.control;
        canvas.width = row.width;
        canvas.height = row.height;
        Object.assign(canvas.style, { left: `${row.x}px`, top: `${row.y}px`, width: `${row.width}px`, height: `${row.height}px` });
        // A raster kept in memory: the engine's pixels go in whole, and a
        // copy reads them back.
        canvas.getContext('2d', { willReadFrequently: true });
        canvas.setAttribute('role', 'img');
        canvas.setAttribute('aria-label', Tr(row.name));
        const description = document.createElement('span');
        description.id = `${row.control}Description`;
        description.className = 'caption';
        description.textContent = Tr(row.description) + Tr(' Щелчок копирует рисунок в буфер обмена, правая кнопка открывает меню: копировать или сохранить в файл PNG.');
        canvas.setAttribute('aria-describedby', description.id);
        canvas.addEventListener('click', () => CopyPlot(i));
        canvas.addEventListener('contextmenu', (event) => {
            event.preventDefault();
            OpenPlotMenu(i, event.clientX, event.clientY);
        });
        holder.append(canvas, description);
        canvases.push(canvas);
        hasPicture.push(false);
    });
}

function Texts() {
    return ['ei', 'ea1', 'ea2', 'ea3', 'eh', 'ef1', 'ef2', 'ef3'].map((id) => $(id).value);
}

function Listing(text) {
    // Each line ends in a line break; the area holds the lines between them.
    return text.endsWith('\n') ? text.slice(0, -1) : text;
}

function bOkClick() {
    if (run || canvases.length === 0 || $('errorBox').open) return;
    const detailed = $('cdat').checked;
    run = { begin: performance.now(), told: [], lines: 0, detailed, timer: setTimeout(ShowProgress, kProgressAfterMs) };
    // The run clears the listing first.
    $('mmemo').value = '';
    worker.postMessage({ kind: 'run', texts: Texts(), detailed, separator: DecimalSeparator() });
}

function ShowProgress() {
    if (!run) return;
    run.dialog = true;
    UpdateProgress(run.reach || { steps: 0, stepsTotal: 1, points: 0, pointsTotal: 0 });
    $('runProgress').showModal();
    $('bcancel').focus();
}

const count = (n) => new Intl.NumberFormat().format(n);

function UpdateProgress(reach) {
    let text = reach.pointsTotal > 0
        ? Arg(Tr('Графики: %1 из %2 точек'), count(reach.points), count(reach.pointsTotal))
        : Arg(Tr('Шаг %1 из %2'), count(reach.steps), count(reach.stepsTotal));
    if (run.detailed) text += Arg(Tr('\nСтрок в листинге: %1'), count(run.lines));
    $('progressText').textContent = text;
    const done = reach.pointsTotal > 0 ? reach.points / reach.pointsTotal : reach.steps / Math.max(reach.stepsTotal, 1);
    $('progressBar').value = Math.round(1000 * Math.min(Math.max(done, 0), 1));
}

function Progressed(message) {
    // Kept in pieces and counted as they come: a detailed run tells
    // megabytes of lines.
    run.told.push(message.text);
    for (let at = message.text.indexOf('\n'); at !== -1; at = message.text.indexOf('\n', at + 1)) ++run.lines;
    run.reach = message;
    if (run.dialog) UpdateProgress(message);
}

function EndRun() {
    clearTimeout(run.timer);
    if ($('runProgress').open) $('runProgress').close();
    run = null;
}

function Finished(message) {
    const begin = run.begin;
    EndRun();
    $('mmemo').value = Listing(message.listing);
    message.pictures.forEach((buffer, i) => {
        const canvas = canvases[i];
        const pixels = new ImageData(new Uint8ClampedArray(buffer), canvas.width, canvas.height);
        canvas.getContext('2d').putImageData(pixels, 0, 0);
        hasPicture[i] = true;
    });
    page.lastRunMs = message.ms;
    page.lastAnswerMs = performance.now() - begin;
    page.runs += 1;
    if (message.failure !== null) ShowError(message.failure);
    else $('bOk').focus();
}

// The worker is busy with the run and hears nothing: it is ended, the lines
// it told stay, the plots stand blank as the run had left them, and a fresh
// worker takes the next run.
function Cancel() {
    if (!run) return;
    worker.terminate();
    $('mmemo').value = Listing(run.told.join(''));
    EndRun();
    canvases.forEach((canvas, i) => {
        const context = canvas.getContext('2d');
        context.fillStyle = '#fff';
        context.fillRect(0, 0, canvas.width, canvas.height);
        hasPicture[i] = true;
    });
    waiting.clear();
    StartWorker();
    ShowError(kCancelled);
}

// The application's error box: the text as the engine ended it, the title,
// the stop sign and OK. The page takes no input until it is closed, and the
// focus then goes back where it was.
let focusBeforeError = null;
function ShowError(text) {
    focusBeforeError = document.activeElement;
    $('errorText').textContent = text;
    $('errorBox').showModal();
    $('errorOk').focus();
}

async function bhelpClick() {
    if (run) return;
    const answer = await Ask('about');
    $('mmemo').value = Listing(answer.listing);
}

function Download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function PlotPng(i) {
    return new Promise((resolve) => canvases[i].toBlob(resolve, 'image/png'));
}

// The picture as PNG on the clipboard where the browser grants it, else a
// download of the same file.
async function CopyPlot(i) {
    if (!hasPicture[i]) {
        // No picture yet: the clipboard is emptied and holds nothing.
        try { await navigator.clipboard.writeText(''); } catch { /* not granted: nothing to empty */ }
        return;
    }
    const png = await PlotPng(i);
    try {
        await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]);
        document.documentElement.dataset.copied = plots[i].control;
    } catch {
        Download(png, plots[i].saveFile);
    }
}

async function SavePlot(i) {
    Download(await PlotPng(i), plots[i].saveFile);
}

let menuPlot = -1;
function OpenPlotMenu(i, x, y) {
    const menu = $('mplot');
    menuPlot = i;
    menu.querySelector('[data-action=save]').setAttribute('aria-disabled', String(!hasPicture[i]));
    Object.assign(menu.style, { left: `${x}px`, top: `${y}px` });
    menu.hidden = false;
    menu.querySelector('li').focus();
}

function ClosePlotMenu() {
    $('mplot').hidden = true;
    menuPlot = -1;
}

function ChooseFromMenu(item) {
    const i = menuPlot;
    ClosePlotMenu();
    if (!item || item.getAttribute('aria-disabled') === 'true') return;
    if (item.dataset.action === 'copy') CopyPlot(i);
    else SavePlot(i);
}

function CloseWindow() {
    window.close();
    // A page the user opened cannot close itself: it leaves instead.
    setTimeout(() => { if (!window.closed) location.replace('about:blank'); }, 100);
}

async function ExportCsv() {
    if (run) return;
    const answer = await Ask('csv');
    if (answer.blob === null) ShowError(Tr('Нет траектории: сначала выполните расчёт.'));
    else Download(answer.blob, 'trajectory.csv');
}

async function ShowFingerprint() {
    if (run) return;
    const answer = await Ask('fingerprint');
    // Without a trajectory the field holds no hash: an older one would pass
    // for this run's.
    $('ofingerprint').value = answer.text ?? '';
    if (answer.text === null) ShowError(Tr('Нет траектории: сначала выполните расчёт.'));
}

// Alt with the underlined letter, on the Russian layout or on the keys where
// it stands; in English, the English letter on its own key.
const kAccelerators = [
    { letter: 'в', code: 'KeyD', button: 'bOk' },
    { letter: 'з', code: 'KeyP', button: 'bclose' },
    { letter: 'о', code: 'KeyJ', button: 'bhelp' },
];
function Accelerators() {
    if (!english) return kAccelerators;
    return kAccelerators.map(({ button }) => {
        const letter = $(button).querySelector('u').textContent.toLowerCase();
        return { letter, code: `Key${letter.toUpperCase()}`, button };
    });
}

function Wire() {
    const accelerators = Accelerators();
    $('bOk').addEventListener('click', bOkClick);
    $('bclose').addEventListener('click', CloseWindow);
    $('bhelp').addEventListener('click', bhelpClick);
    $('bcsv').addEventListener('click', ExportCsv);
    $('bfingerprint').addEventListener('click', ShowFingerprint);
    $('bcancel').addEventListener('click', Cancel);
    // Esc on the progress dialog cancels the run; elsewhere it does nothing.
    $('runProgress').addEventListener('cancel', (event) => { event.preventDefault(); Cancel(); });
    $('errorBox').addEventListener('close', () => {
        if (focusBeforeError && document.contains(focusBeforeError)) focusBeforeError.focus();
    });
    // Enter in an edit or on the check box clicks the default button.
    for (const id of ['eh', 'ef3', 'ea1', 'ea2', 'ea3', 'ef1', 'ef2', 'ei', 'cdat']) {
        $(id).addEventListener('keydown', (event) => {
            if (event.key === 'Enter' && !event.altKey && !event.ctrlKey && !event.metaKey) {
                event.preventDefault();
                $('bOk').click();
            }
        });
    }
    document.addEventListener('keydown', (event) => {
        if (!event.altKey || event.ctrlKey || event.metaKey || document.querySelector('dialog[open]')) return;
        const hits = accelerators.filter((a) => event.key.toLowerCase() === a.letter || event.code === a.code).map((a) => $(a.button));
        if (hits.length === 0) return;
        event.preventDefault();
        // A letter two buttons share moves the focus between them and clicks
        // neither, as the window's ambiguous shortcuts do.
        const next = hits[(hits.indexOf(document.activeElement) + 1) % hits.length];
        next.focus();
        if (hits.length === 1) next.click();
    });
    const menu = $('mplot');
    menu.addEventListener('click', (event) => ChooseFromMenu(event.target.closest('li')));
    menu.addEventListener('keydown', (event) => {
        const items = [...menu.querySelectorAll('li')];
        const at = items.indexOf(document.activeElement);
        if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
            event.preventDefault();
            items[(at + (event.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length].focus();
        } else if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            ChooseFromMenu(items[at]);
        } else if (event.key === 'Escape') {
            ClosePlotMenu();
        } else {
            const item = items.find((li) => li.querySelector('u').textContent.toLowerCase() === event.key.toLowerCase());
            if (item) ChooseFromMenu(item);
        }
    });
    document.addEventListener('pointerdown', (event) => {
        if (!menu.hidden && !menu.contains(event.target)) ClosePlotMenu();
    });
}

if (english) TranslatePage();
Wire();
StartWorker();
$('bOk').focus();
