'use strict';
// The HTML report of `colourforge --check` as headless Chromium shows it, light and dark, at
// a phone's width and a desktop's: it loads without errors and without asking the network
// for anything, its swatches show the colours the JSON report gives, its links lead to the
// pages, and at 400 px nothing sticks out sideways. Screenshots of each are left in WORK.
//   node report.js COLOURFORGE CHROMIUM SITE WORK
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { DevToolsPipe } = require('../differential/devtoolspipe');

const Attributes = ['BGCOLOR', 'TEXT', 'LINK', 'ALINK', 'VLINK'];

function rgbOf(hex) {
    const [red, green, blue] = [1, 3, 5].map(start => parseInt(hex.slice(start, start + 2), 16));
    return `rgb(${red}, ${green}, ${blue})`;
}

// What the report's page shows, read from its DOM: per row the name, the link's target and
// the swatches' painted colours; and every element that reaches past the window's sides.
const ShownExpression = `(() => {
    const rows = Array.from(document.querySelectorAll('main > article')).map(row => {
        const link = row.querySelector('h2 a');
        return {
            name: link.textContent,
            href: link.href,
            swatches: Object.fromEntries(Array.from(row.querySelectorAll('.swatch[data-attribute]'))
                .map(swatch => [swatch.dataset.attribute, getComputedStyle(swatch).backgroundColor])),
        };
    });
    const width = document.documentElement.clientWidth;
    const outside = Array.from(document.querySelectorAll('body *'))
        .filter(element => {
            const box = element.getBoundingClientRect();
            return box.width > 0 && (box.left < -0.5 || box.right > width + 0.5);
        })
        .map(element => element.tagName + '.' + element.className + ': ' + element.textContent.slice(0, 40));
    // Boxes whose content spills sideways over their neighbours: a cell too narrow for its text.
    const spilling = Array.from(document.querySelectorAll('body *'))
        .filter(element => {
            const style = getComputedStyle(element);
            return style.display !== 'inline' && style.overflowX === 'visible' &&
                   element.scrollWidth > element.clientWidth + 1;
        })
        .map(element => element.tagName + '.' + element.className + ': ' + element.textContent.slice(0, 40));
    return { rows, scrollWidth: document.documentElement.scrollWidth, width, outside, spilling,
             height: document.documentElement.scrollHeight };
})()`;

async function main() {
    const [colourforge, chromium, site, work] = process.argv.slice(2);
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const report = path.join(work, 'report.html');
    const run = spawnSync(colourforge, ['--check', '--json', '--html', report, site],
                          { encoding: 'utf8', env: { ...process.env, LANG: 'C.UTF-8' } });
    if (run.status !== 3)
        throw new Error(`colourforge --check: status ${run.status}, not 3 for the unreadable page\n${run.stderr}`);
    const pages = JSON.parse(run.stdout);

    const failures = [];
    const check = (what, passed, detail = '') => {
        console.log(`${passed ? 'ok' : 'FAILED'}: ${what}${passed || !detail ? '' : `\n  ${detail}`}`);
        if (!passed)
            failures.push(what);
    };
    const pipe = DevToolsPipe.launch(chromium);
    try {
        const tab = await pipe.openTab();
        const problems = [];
        pipe.on('Log.entryAdded', tab.sessionId, ({ entry }) => {
            if (entry.level === 'error' || entry.level === 'warning')
                problems.push(`${entry.level}: ${entry.text}`);
        });
        pipe.on('Runtime.exceptionThrown', tab.sessionId, ({ exceptionDetails }) => problems.push(exceptionDetails.text));
        pipe.on('Network.requestWillBeSent', tab.sessionId, ({ request }) => {
            if (request.url !== pathToFileURL(report).href)
                problems.push(`asked for ${request.url}`);
        });
        for (const domain of ['Page', 'Log', 'Runtime', 'Network'])
            await tab.send(`${domain}.enable`);

        for (const scheme of ['light', 'dark']) {
            for (const width of [400, 1280]) {
                const view = `${scheme}, ${width} px`;
                await tab.send('Emulation.setDeviceMetricsOverride', { width, height: 900, deviceScaleFactor: 1, mobile: false });
                await tab.send('Emulation.setEmulatedMedia', { media: 'screen', features: [{ name: 'prefers-color-scheme', value: scheme }] });
                problems.length = 0;
                const loaded = pipe.next('Page.loadEventFired', tab.sessionId);
                await tab.send('Page.navigate', { url: pathToFileURL(report).href });
                await loaded;
                const { result } = await tab.send('Runtime.evaluate', { expression: ShownExpression, returnByValue: true });
                const shown = result.value;

                check(`${view}: loads without errors or requests`, problems.length === 0, problems.join('\n  '));
                check(`${view}: one row per page, in order`,
                      JSON.stringify(shown.rows.map(row => row.name)) === JSON.stringify(pages.map(page => page.file)),
                      shown.rows.map(row => row.name).join(', '));
                const wrongSwatches = [];
                const wrongLinks = [];
                pages.forEach((page, index) => {
                    const row = shown.rows[index] ?? { swatches: {} };
                    if (row.href !== pathToFileURL(path.resolve(page.file)).href)
                        wrongLinks.push(`${page.file}: ${row.href}`);
                    for (const attribute of page.error ? [] : Attributes)
                        if (row.swatches[attribute] !== rgbOf(page.colours[attribute]))
                            wrongSwatches.push(`${page.file} ${attribute}: ${row.swatches[attribute]}, JSON ${page.colours[attribute]}`);
                });
                check(`${view}: the swatches show the JSON report's colours`,
                      wrongSwatches.length === 0 && pages.some(page => !page.error), wrongSwatches.join('\n  '));
                check(`${view}: each row links to its page`, wrongLinks.length === 0, wrongLinks.join('\n  '));
                if (width === 400)
                    check(`${view}: nothing wider than the window`,
                          shown.scrollWidth <= shown.width && shown.outside.length === 0,
                          `scroll width ${shown.scrollWidth} of ${shown.width}; ${shown.outside.join('; ')}`);
                check(`${view}: no text spills out of its box`, shown.spilling.length === 0, shown.spilling.join('\n  '));

                const { data } = await tab.send('Page.captureScreenshot', {
                    format: 'png', captureBeyondViewport: true,
                    clip: { x: 0, y: 0, width, height: Math.min(shown.height, 4000), scale: 1 },
                });
                fs.writeFileSync(path.join(work, `report-${scheme}-${width}.png`), Buffer.from(data, 'base64'));
            }
        }
    } finally {
        await pipe.close();
    }
    console.log(`${failures.length === 0 ? 'All passed' : `${failures.length} failed`}; screenshots in ${work}`);
    return failures.length === 0 ? 0 : 1;
}

main().then(status => process.exit(status), error => {
    console.error(error);
    process.exit(2);
});
