'use strict';
// Compares `colourforge --print tag` with what headless Chromium shows, page by page and
// attribute by attribute, in the light scheme and with prefers-color-scheme: dark.
//   node differential.js COLOURFORGE CHROMIUM PAGES KNOWN WORK [CORPUS]
// PAGES, CORPUS: the pages to read (see testedpages.js).
// KNOWN: the differences known today, "PAGE SCHEME ATTRIBUTES REASON" a line.
// WORK: a folder for the pages that wrap style sheets, and for the report.
// Fails when a page differs where KNOWN does not say so, or agrees where it says it differs.
const fs = require('fs');
const path = require('path');
const { DevToolsPipe } = require('./devtoolspipe');
const { BrowserColours, pageUrl } = require('./browsercolours');
const { Attributes, testedPages, runColourforge } = require('./testedpages');
const Schemes = ['light', 'dark'];

function printedTag(colourforge, file, scheme) {
    const run = runColourforge(colourforge, ['--print', 'tag', ...(scheme === 'dark' ? ['--dark'] : []), file]);
    const tag = /^<BODY BGCOLOR="#(\w{6})" TEXT="#(\w{6})" LINK="#(\w{6})" ALINK="#(\w{6})" VLINK="#(\w{6})">\n$/
        .exec(run.stdout);
    if (!tag || run.status > 1)
        throw new Error(`colourforge --print tag ${file}: status ${run.status}\n${run.stdout}${run.stderr}`);
    return Object.fromEntries(Attributes.map((attribute, index) => [attribute, '#' + tag[index + 1]]));
}

function readKnown(file) {
    const known = new Map();
    fs.readFileSync(file, 'utf8').split('\n').forEach((line, index) => {
        if (!line.trim() || line.startsWith('#'))
            return;
        const [, page, scheme, attributes, reason] = /^(\S+)\s+(\S+)\s+(\S+)\s+(.*)$/.exec(line) ?? [];
        const listed = (attributes ?? '').split(',');
        if (!reason || !Schemes.includes(scheme) || !listed.every(attribute => Attributes.includes(attribute)))
            throw new Error(`${file}:${index + 1}: not "PAGE SCHEME ATTRIBUTES REASON": ${line}`);
        for (const attribute of listed)
            known.set(`${page} ${scheme} ${attribute}`, reason);
    });
    return known;
}

// An attribute agrees when the program prints what Chromium shows, or when Chromium shows
// what it shows a page that sets nothing and the program keeps its own default.
function differences(ours, chromium, oursBlank, chromiumBlank) {
    return Attributes.filter(attribute => ours[attribute] !== chromium[attribute] &&
        !(chromium[attribute] === chromiumBlank[attribute] && ours[attribute] === oursBlank[attribute]));
}

async function main() {
    const [colourforge, chromiumPath, pagesFolder, knownFile, work, corpusFolder] = process.argv.slice(2);
    fs.mkdirSync(work, { recursive: true });
    const pages = testedPages(pagesFolder, corpusFolder);
    const known = readKnown(knownFile);
    const blank = { name: 'blank', file: path.join(work, 'blank.html') };
    fs.writeFileSync(blank.file, '<!DOCTYPE html>\n<title>Nothing set</title>\n');

    const lines = [];
    const report = line => {
        lines.push(line);
        console.log(line);
    };
    const unexpected = [];
    const seenKnown = new Set();
    let agreeing = 0;
    let compared = 0;
    let failingReadings = 0;
    const tally = {};
    const pipe = DevToolsPipe.launch(chromiumPath);
    try {
        for (const scheme of Schemes) {
            const browser = await BrowserColours.open(pipe, scheme, path.join(pagesFolder, 'site'));
            const chromiumBlank = await browser.read(pageUrl(blank, work));
            const oursBlank = printedTag(colourforge, blank.file, scheme);
            for (const page of pages) {
                const chromium = await browser.read(pageUrl(page, work));
                if (chromium.unreadable) {
                    report(`${page.name} ${scheme}: not compared: ${chromium.unreadable}`);
                    continue;
                }
                const ours = printedTag(colourforge, page.file, scheme);
                const differing = differences(ours, chromium, oursBlank, chromiumBlank);
                ++compared;
                const group = tally[`${page.name.split('/')[0]}/ in the ${scheme} scheme`] ??= { agree: 0, of: 0 };
                ++group.of;
                if (differing.length === 0) {
                    ++group.agree;
                    ++agreeing;
                    report(`${page.name} ${scheme}: agrees`);
                    continue;
                }
                let failing = false;
                for (const attribute of differing) {
                    const key = `${page.name} ${scheme} ${attribute}`;
                    const isKnown = known.has(key);
                    if (isKnown)
                        seenKnown.add(key);
                    else
                        unexpected.push(key);
                    failing ||= !isKnown;
                    report(`${page.name} ${scheme}: ${attribute} differs: ours ${ours[attribute]}, ` +
                           `Chromium's ${chromium[attribute]}` + (isKnown ? ` (known: ${known.get(key)})` : ''));
                }
                failingReadings += failing ? 1 : 0;
            }
        }
    } finally {
        await pipe.close();
    }

    const listedPages = new Set(pages.map(page => page.name));
    const stale = [...known.keys()].filter(key => !seenKnown.has(key) && listedPages.has(key.split(' ')[0]));
    report('');
    for (const [group, { agree, of }] of Object.entries(tally))
        report(`${group}: ${agree} of ${of} agree on every attribute.`);
    report(`${agreeing} of ${compared} page readings agree on every attribute ` +
           `(${pages.length} pages, each in the light and the dark scheme).`);
    for (const key of unexpected)
        report(`DIFFERS, not in ${path.basename(knownFile)}: ${key}`);
    for (const key of stale)
        report(`AGREES NOW, remove it from ${path.basename(knownFile)}: ${key}`);
    fs.writeFileSync(path.join(work, 'report.txt'), lines.join('\n') + '\n');
    // Each reading of a page is a check, and so is each known difference that is gone.
    const failed = failingReadings + stale.length;
    console.log(`${compared - failingReadings} passed, ${failed} failed`);
    return failed === 0 ? 0 : 1;
}

main().then(status => process.exit(status), error => {
    console.error(error);
    process.exit(2);
});
