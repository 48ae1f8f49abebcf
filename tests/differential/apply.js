'use strict';
// Gives every page new colours with `colourforge --apply` and checks, in headless Chromium,
// that the page shows them and that nothing else changed:
//   node apply.js COLOURFORGE CHROMIUM PAGES KNOWN WORK [CORPUS]
// PAGES, CORPUS: the pages to write (see testedpages.js); each is written in a copy in WORK
// of the folder it lies in (of the site, for a page of the site), so that what it links
// stays where it looks for it. The copy is read before it is written, too.
// A page passes when colourforge gives it the colours (exit status 0) and then
//   colours   Chromium shows the page's five colours as exactly the ones given;
//   elements  every element keeps its computed colour and background colour, but for an
//             element that showed the body's text colour and shows its new one, an element
//             in a link that showed the link colour and shows the new one, and the
//             backgrounds of the root and the body;
//   bytes     every hunk where the written page differs is a colour value replaced, a BODY
//             colour attribute added, or the writer's own <style id="colourforge"> element
//             (in a style sheet, its block at the end, opened by a comment that names it).
// The colours given are fixed for each page, so that every run writes the same ones.
//   dark      written again from the page with --dark and five other colours, Chromium shows
//             them with prefers-color-scheme: dark, and the page's light colours as before.
// KNOWN: the failures known today, "PAGE CHECKS REASON" a line, CHECKS comma-separated among
// refused (exit status 5), failed (any other), colours, elements, bytes, dark.
// Fails on a failure KNOWN does not list, and on a listed one that is gone.
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { DevToolsPipe } = require('./devtoolspipe');
const { BrowserColours, pageUrl } = require('./browsercolours');
const { Attributes, testedPages, runColourforge } = require('./testedpages');
const { pageText, changes } = require('./pagehunks');

const Checks = ['refused', 'failed', 'colours', 'elements', 'bytes', 'dark'];
const Refused = 5;

function readKnown(file) {
    const known = new Map();
    fs.readFileSync(file, 'utf8').split('\n').forEach((line, index) => {
        if (!line.trim() || line.startsWith('#'))
            return;
        const [, page, checks, reason] = /^(\S+)\s+(\S+)\s+(.*)$/.exec(line) ?? [];
        const listed = (checks ?? '').split(',');
        if (!reason || !listed.every(check => Checks.includes(check)))
            throw new Error(`${file}:${index + 1}: not "PAGE CHECKS REASON": ${line}`);
        for (const check of listed)
            known.set(`${page} ${check}`, reason);
    });
    return known;
}

// Five opaque colours drawn from the page's name, each different from the others and from
// every colour the page shows.
function chosenColours(name, shown) {
    const taken = new Set(Attributes.map(attribute => shown[attribute]));
    const chosen = [];
    for (let round = 0; chosen.length < Attributes.length; ++round) {
        const digest = crypto.createHash('sha256').update(`${name} ${round}`).digest();
        for (let at = 0; at + 3 <= digest.length && chosen.length < Attributes.length; at += 3) {
            const colour = '#' + digest.subarray(at, at + 3).toString('hex').toUpperCase();
            if (!taken.has(colour))
                chosen.push(colour);
            taken.add(colour);
        }
    }
    return Object.fromEntries(Attributes.map((attribute, index) => [attribute, chosen[index]]));
}

// The copy of `page` in `folder`, with the folder it lies in, or the whole site.
function copyPage(page, pagesFolder, folder) {
    const from = page.sitePath ? path.join(pagesFolder, 'site') : path.dirname(page.file);
    const to = path.join(folder, path.basename(from));
    fs.rmSync(folder, { recursive: true, force: true });
    fs.cpSync(from, to, { recursive: true });
    return { ...page, file: path.join(to, path.relative(from, page.file)), site: page.sitePath ? to : undefined };
}

// Every element of the loaded page in document order but the writer's own style element:
// its path (tag names and places among its element siblings), whether it is a link or in
// one, and its computed colour and background colour.
async function elementColours(browser) {
    await browser.settle();
    return browser.evaluate(`(() => {
        const own = element => element.matches('style#colourforge');
        const step = element => {
            const siblings = [...(element.parentElement?.children ?? [element])].filter(sibling =>
                !own(sibling) && sibling.localName === element.localName);
            return element.localName + (siblings.length > 1 ? '[' + (siblings.indexOf(element) + 1) + ']' : '');
        };
        return [...document.querySelectorAll('*')].filter(element => !own(element)).map(element => {
            const steps = [];
            for (let at = element; at; at = at.parentElement)
                steps.unshift(step(at));
            const style = getComputedStyle(element);
            return {
                path: steps.join(' > '),
                isRootOrBody: element === document.documentElement || element === document.body,
                inLink: element.closest(':any-link') !== null,
                color: style.color,
                'background-color': style.backgroundColor,
            };
        });
    })()`);
}

// The elements whose colours changed where the new colours do not explain it, as lines.
function changedElements(before, after) {
    if (before.elements.length !== after.elements.length ||
        before.elements.some((element, index) => element.path !== after.elements[index].path)) {
        const index = before.elements.findIndex((element, at) => element.path !== after.elements[at]?.path);
        return [`the elements changed, from ${before.elements[index]?.path ?? 'the end'}`];
    }
    const followed = (was, is, attributes) => attributes.some(attribute =>
        was === before.colours.computed[attribute] && is === after.colours.computed[attribute]);
    const lines = [];
    before.elements.forEach((element, index) => {
        const written = after.elements[index];
        const colour = element.color === written.color || followed(element.color, written.color, ['TEXT']) ||
                       (element.inLink && followed(element.color, written.color, ['LINK', 'VLINK']));
        if (!colour)
            lines.push(`${element.path}: color ${element.color} became ${written.color}`);
        const background = element['background-color'] === written['background-color'] || element.isRootOrBody;
        if (!background)
            lines.push(`${element.path}: background-color ${element['background-color']} ` +
                       `became ${written['background-color']}`);
    });
    return lines;
}

async function reading(browser, url) {
    await browser.load(url);
    const elements = await elementColours(browser);
    return { elements, colours: await browser.colours() };
}

// What the bytes written change, in words: { written, problems }, `problems` a line for each
// change that is not the colours.
async function changedBytes(browser, original, copy) {
    const isStyleSheet = /\.css$/i.test(original);
    const found = await changes(pageText(fs.readFileSync(original)), pageText(fs.readFileSync(copy)),
                                isStyleSheet, texts => browser.evaluate(`${JSON.stringify(texts)}.map(text =>
                                    CSS.supports('color', text) || /^[0-9a-f]{3}([0-9a-f]{3})?$/i.test(text))`));
    if (!found.hunks)
        return { written: 'nearly everything', problems: ['the written page differs from the page nearly everywhere'] };
    const count = kind => found.hunks.filter(hunk => hunk.kind === kind).length;
    const parts = [`${count('value')} values replaced`, `${count('attribute')} BODY attributes added`,
                   ...(found.added ? [`its own ${isStyleSheet ? 'block' : 'element'} added`] : [])];
    return {
        written: parts.join(', '),
        problems: found.hunks.filter(hunk => hunk.kind === 'other')
            .map(hunk => `changed ${JSON.stringify(hunk.before)} to ${JSON.stringify(hunk.after)}`),
    };
}

// The page written anew with --dark and colours of its own: what goes wrong, as lines.
async function darkProblems(dark, light, page, pagesFolder, folder, work, colourforge, lightBefore) {
    const copy = copyPage(page, pagesFolder, folder);
    dark.siteFolder = light.siteFolder = copy.site;
    const url = pageUrl(copy, work);
    const before = await reading(dark, url);
    const chosen = chosenColours(`${page.name} dark`, before.colours);
    const tag = '<BODY ' + Attributes.map(attribute => `${attribute}="${chosen[attribute]}"`).join(' ') + '>';
    const run = runColourforge(colourforge, ['--apply', tag, '--dark', copy.file]);
    if (run.status !== 0)
        return [`--dark, given ${tag}: exit status ${run.status ?? run.signal}: ${(run.stderr ?? '').trim()}`];
    const after = await reading(dark, url);
    const lightAfter = await reading(light, url);
    return [
        ...Attributes.filter(attribute => after.colours[attribute] !== chosen[attribute])
            .map(attribute => `dark ${attribute} given ${chosen[attribute]}, shows ${after.colours[attribute]}`),
        ...Attributes.filter(attribute => lightAfter.colours[attribute] !== lightBefore.colours[attribute])
            .map(attribute => `light ${attribute} was ${lightBefore.colours[attribute]}, ` +
                              `shows ${lightAfter.colours[attribute]} after --dark`),
    ];
}

async function main() {
    const [colourforge, chromiumPath, pagesFolder, knownFile, work, corpusFolder] = process.argv.slice(2);
    fs.mkdirSync(work, { recursive: true });
    const pages = testedPages(pagesFolder, corpusFolder);
    const known = readKnown(knownFile);

    const lines = [];
    const report = line => {
        lines.push(line);
        console.log(line);
    };
    const unexpected = [];
    const seenKnown = new Set();
    let tried = 0;
    let exact = 0;
    let failingPages = 0;
    const pipe = DevToolsPipe.launch(chromiumPath);
    try {
        const browser = await BrowserColours.open(pipe, 'light', path.join(pagesFolder, 'site'));
        const dark = await BrowserColours.open(pipe, 'dark', path.join(pagesFolder, 'site'));
        for (const [index, page] of pages.entries()) {
            const folder = path.join(work, 'copies', String(index + 1).padStart(3, '0'));
            const copy = copyPage(page, pagesFolder, folder);
            browser.siteFolder = copy.site;
            const url = pageUrl(copy, work);
            const before = await reading(browser, url);
            if (before.colours.unreadable) {
                report(`${page.name}: not tried: ${before.colours.unreadable}`);
                fs.rmSync(folder, { recursive: true });
                continue;
            }
            ++tried;
            const chosen = chosenColours(page.name, before.colours);
            const tag = '<BODY ' + Attributes.map(attribute => `${attribute}="${chosen[attribute]}"`).join(' ') + '>';
            const run = runColourforge(colourforge, ['--apply', tag, copy.file]);
            const problems = {};
            let written = 'nothing';
            if (run.status !== 0) {
                problems[run.status === Refused ? 'refused' : 'failed'] =
                    [`exit status ${run.status ?? run.signal}: ${(run.stderr ?? String(run.error)).trim()}`];
            } else {
                const after = await reading(browser, url);
                const colours = after.colours.unreadable ? [`the written page: ${after.colours.unreadable}`]
                    : Attributes.filter(attribute => after.colours[attribute] !== chosen[attribute])
                        .map(attribute => `${attribute} given ${chosen[attribute]}, shows ${after.colours[attribute]}`);
                exact += colours.length === 0 ? 1 : 0;
                problems.colours = colours;
                problems.elements = after.colours.unreadable ? [] : changedElements(before, after);
                const bytes = await changedBytes(browser, page.file, copy.file);
                problems.bytes = bytes.problems;
                written = bytes.written;
            }

            if (run.status === 0)
                problems.dark = await darkProblems(dark, browser, page, pagesFolder, folder, work, colourforge, before);

            const failing = Object.keys(problems).filter(check => problems[check].length > 0);
            if (failing.length === 0) {
                report(`${page.name}: given ${tag}, shows it, nothing else changed (${written})`);
                fs.rmSync(folder, { recursive: true });
                continue;
            }
            let failed = false;
            for (const check of failing) {
                const key = `${page.name} ${check}`;
                const isKnown = known.has(key);
                if (isKnown)
                    seenKnown.add(key);
                else
                    unexpected.push(key);
                failed ||= !isKnown;
                report(`${page.name}: ${check}` + (isKnown ? ` (known: ${known.get(key)})` : '') + `, given ${tag}`);
                for (const problem of problems[check])
                    report(`    ${problem}`);
            }
            report(`    written: ${written}; the copy: ${copy.file}`);
            failingPages += failed ? 1 : 0;
        }
    } finally {
        await pipe.close();
    }

    const listedPages = new Set(pages.map(page => page.name));
    const stale = [...known.keys()].filter(key => !seenKnown.has(key) && listedPages.has(key.split(' ')[0]));
    report('');
    report(`${exact} of ${tried} pages tried show exactly the colours given ` +
           `(${(100 * exact / Math.max(tried, 1)).toFixed(1)} %); not tried, without a body: ${pages.length - tried}.`);
    for (const key of unexpected)
        report(`FAILS, not in ${path.basename(knownFile)}: ${key}`);
    for (const key of stale)
        report(`NO LONGER FAILS, remove it from ${path.basename(knownFile)}: ${key}`);
    fs.writeFileSync(path.join(work, 'report.txt'), lines.join('\n') + '\n');
    const failed = failingPages + stale.length;
    console.log(`${tried - failingPages} passed, ${failed} failed`);
    return failed === 0 ? 0 : 1;
}

main().then(status => process.exit(status), error => {
    console.error(error);
    process.exit(2);
});
