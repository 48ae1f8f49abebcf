'use strict';
// Pages per second of `colourforge --check --json` over a site of FILES pages, against
// headless Chromium reading the same colours for SAMPLE of them through the differential
// test's machinery (one tab, page after page, as that test reads them).
//   node bench/sitecheck.js COLOURFORGE [CHROMIUM] [FILES] [SAMPLE] [RUNS]
// The site is the shared page corpus's pages (../shared/page-corpus beside the project) and
// tests/differential/pages, linked again and again from a temporary folder, 1000 to a
// subfolder; links keep each page's linked sheets where the page really lies.
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { DevToolsPipe } = require('../tests/differential/devtoolspipe');
const { BrowserColours, pageUrl } = require('../tests/differential/browsercolours');

const project = path.resolve(__dirname, '..');

function sourcePages() {
    const own = path.join(project, 'tests/differential/pages');
    const pages = fs.readdirSync(own, { withFileTypes: true })
        .filter(entry => entry.isFile() && /\.(html?|xhtml|css)$/i.test(entry.name))
        .map(entry => path.join(own, entry.name));
    const corpus = path.join(project, '../shared/page-corpus');
    const sources = path.join(corpus, 'SOURCES');
    if (fs.existsSync(sources))
        for (const line of fs.readFileSync(sources, 'utf8').split('\n'))
            if (line.startsWith('page\t'))
                pages.push(path.join(corpus, line.split('\t')[1]));
    return pages.sort();
}

function median(values) {
    const sorted = [...values].sort((first, second) => first - second);
    return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
    const [colourforge, chromium = '/usr/bin/chromium', files = '10000', sample = '100', runs = '5'] =
        process.argv.slice(2);
    const pages = sourcePages();
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'colourforge-bench-site-'));
    try {
        const linked = [];
        for (let index = 0; index < Number(files); ++index) {
            const page = pages[index % pages.length];
            const folder = path.join(site, `part-${String(Math.floor(index / 1000)).padStart(2, '0')}`);
            fs.mkdirSync(folder, { recursive: true });
            const link = path.join(folder, `${String(index).padStart(5, '0')}-${path.basename(page)}`);
            fs.symlinkSync(page, link);
            linked.push(link);
        }
        console.log(`site: ${linked.length} links to ${pages.length} pages and style sheets in ${site}`);

        const times = [];
        for (let run = 0; run < Number(runs); ++run) {
            const start = process.hrtime.bigint();
            const result = spawnSync(colourforge, ['--check', '--json', site],
                                     { encoding: 'utf8', maxBuffer: 1 << 30, env: { ...process.env, LANG: 'C.UTF-8' } });
            const seconds = Number(process.hrtime.bigint() - start) / 1e9;
            const checked = JSON.parse(result.stdout);
            if (checked.length !== linked.length || result.status > 3)
                throw new Error(`colourforge: status ${result.status}, ${checked.length} pages\n${result.stderr}`);
            times.push(seconds);
            console.log(`colourforge run ${run + 1}: ${seconds.toFixed(3)} s, ${(linked.length / seconds).toFixed(0)} pages/s`);
        }
        const ours = linked.length / median(times);

        // Every source page has its turn in the sample before any comes twice.
        const sampled = linked.slice(0, Number(sample));
        const work = fs.mkdtempSync(path.join(os.tmpdir(), 'colourforge-bench-work-'));
        const pipe = DevToolsPipe.launch(chromium);
        let chromiumSeconds;
        try {
            const browser = await BrowserColours.open(pipe, 'light');
            await browser.read(pageUrl({ name: 'warm-up', file: sampled[0] }, work));
            const start = process.hrtime.bigint();
            for (const file of sampled)
                await browser.read(pageUrl({ name: path.basename(file), file }, work));
            chromiumSeconds = Number(process.hrtime.bigint() - start) / 1e9;
        } finally {
            await pipe.close();
            fs.rmSync(work, { recursive: true, force: true });
        }
        const theirs = sampled.length / chromiumSeconds;
        console.log(`chromium: ${sampled.length} pages in ${chromiumSeconds.toFixed(3)} s`);
        console.log(`colourforge --check: ${ours.toFixed(0)} pages/s (median of ${times.length} runs over ${linked.length} pages, ${os.cpus().length} cores)`);
        console.log(`chromium:            ${theirs.toFixed(1)} pages/s (${sampled.length} pages, one tab)`);
        console.log(`ratio:               ${(ours / theirs).toFixed(0)}x`);
    } finally {
        fs.rmSync(site, { recursive: true, force: true });
    }
}

main().catch(error => {
    console.error(error);
    process.exit(2);
});
