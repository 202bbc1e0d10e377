// The page's worker: holds the WebAssembly module and makes the runs, so a
// long run never stops the page. One message at a time; the page ends a
// cancelled run by ending the worker and starting another.
/* global VitrellModule */
importScripts('vitrell_web.js');

let module;
let warming = false; // the warm-up run tells the page nothing
const utf8 = new TextDecoder();

function Text(pointer, bytes) {
    return utf8.decode(module.HEAPU8.subarray(pointer, pointer + bytes));
}

function CString(pointer) {
    const end = module.HEAPU8.indexOf(0, pointer);
    return Text(pointer, end - pointer);
}

// A copy of the bytes in the module's memory at pointer, as a string is
// passed to it: malloc'd, NUL-ended; the caller frees it.
function Pass(text) {
    const bytes = new TextEncoder().encode(text);
    const pointer = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, pointer);
    module.HEAPU8[pointer + bytes.length] = 0;
    return pointer;
}

// The run's texts as VitrellRun reads them: each its byte count in four
// little-endian bytes, then its bytes, so a NUL typed into an edit stays in
// its text. malloc'd; the caller frees it.
function PassTexts(texts) {
    const encoded = texts.map((text) => new TextEncoder().encode(text));
    const pointer = module._malloc(encoded.reduce((sum, bytes) => sum + 4 + bytes.length, 0));
    let at = pointer;
    for (const bytes of encoded) {
        for (let i = 0; i < 4; ++i) module.HEAPU8[at + i] = (bytes.length >>> (8 * i)) & 0xff;
        module.HEAPU8.set(bytes, at + 4);
        at += 4 + bytes.length;
    }
    return pointer;
}

// Called from the run, at most every 50 ms.
self.vitrellProgress = (steps, stepsTotal, points, pointsTotal, pointer, bytes) => {
    if (warming) return;
    postMessage({ kind: 'progress', steps, stepsTotal, points, pointsTotal, text: Text(pointer, bytes) });
};

function Plots() {
    const plots = [];
    for (let i = 0; i < module._VitrellPlotCount(); ++i) {
        plots.push({
            x: module._VitrellPlotX(i),
            y: module._VitrellPlotY(i),
            width: module._VitrellPlotWidth(i),
            height: module._VitrellPlotHeight(i),
            control: CString(module._VitrellPlotText(i, 0)),
            name: CString(module._VitrellPlotText(i, 1)),
            description: CString(module._VitrellPlotText(i, 2)),
            saveFile: CString(module._VitrellPlotText(i, 3)),
        });
    }
    return plots;
}

function Listing() {
    return Text(module._VitrellListing(), module._VitrellListingBytes());
}

function Run({ texts, detailed, separator }) {
    const textsAt = PassTexts(texts);
    const separatorAt = Pass(separator);
    const begin = performance.now();
    const failed = module._VitrellRun(textsAt, detailed ? 1 : 0, separatorAt) !== 0;
    const ms = performance.now() - begin;
    module._free(textsAt);
    module._free(separatorAt);
    const pictures = [];
    for (let i = 0; i < module._VitrellPlotCount(); ++i) {
        const bytes = module._VitrellPlotWidth(i) * module._VitrellPlotHeight(i) * 4;
        const at = module._VitrellPlotRgba(i);
        // White where the pixels could not be had.
        pictures.push(at === 0 ? new Uint8Array(bytes).fill(255).buffer : module.HEAPU8.slice(at, at + bytes).buffer);
    }
    let failure = failed ? Text(module._VitrellFailure(), module._VitrellFailureBytes()) : null;
    let listing;
    try {
        listing = Listing();
    } catch {
        // Longer than a string of the browser's may be (some 5 * 10^8
        // characters): the listing does not fit in the page.
        listing = '';
        failure = 'Out of memory.';
    }
    postMessage({ kind: 'done', listing, failure, pictures, ms }, pictures);
}

async function Fingerprint() {
    const bytes = module._VitrellFingerprintBytes();
    if (bytes < 0) return null;
    const at = module._VitrellExported();
    const digest = await crypto.subtle.digest('SHA-256', module.HEAPU8.subarray(at, at + bytes));
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

function Csv() {
    const bytes = module._VitrellCsv();
    if (bytes < 0) return null;
    const at = module._VitrellExported();
    return new Blob([module.HEAPU8.subarray(at, at + bytes)], { type: 'text/csv' });
}

// The engine's code is compiled fully only once it has run: a default run
// made and forgotten at start makes the user's first run as quick as later
// ones (70 ms against 20 ms in headless Chromium here).
function WarmUp() {
    const textsAt = PassTexts(['1500', '10', '28', '3', '0.007', '0.1', '0.1', '0.1']);
    const separatorAt = Pass('.');
    warming = true;
    module._VitrellRun(textsAt, 0, separatorAt);
    warming = false;
    module._free(textsAt);
    module._free(separatorAt);
    module._VitrellForget();
}

const loaded = VitrellModule().then((m) => {
    module = m;
    postMessage({ kind: 'ready', plots: Plots() });
    WarmUp();
});

onmessage = async (event) => {
    await loaded;
    const message = event.data;
    if (message.kind === 'run') {
        Run(message);
    } else if (message.kind === 'about') {
        module._VitrellAbout();
        postMessage({ kind: 'about', listing: Listing() });
    } else if (message.kind === 'fingerprint') {
        postMessage({ kind: 'fingerprint', text: await Fingerprint() });
    } else if (message.kind === 'csv') {
        postMessage({ kind: 'csv', blob: Csv() });
    }
};
