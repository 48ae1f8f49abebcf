'use strict';
// The real `colourforge --check` on the test site: the plain report, the JSON report parsed
// as JSON, every exit status, a file name that is no UTF-8, and output that cannot be
// written.
//   node cli.js COLOURFORGE SITE
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const Pairs = ['TEXT/BGCOLOR', 'LINK/BGCOLOR', 'ALINK/BGCOLOR', 'VLINK/BGCOLOR', 'LINK/TEXT', 'ALINK/TEXT', 'VLINK/TEXT'];
const Attributes = ['BGCOLOR', 'TEXT', 'LINK', 'ALINK', 'VLINK'];
const Hex = /^#[0-9A-F]{6}$/;

const failures = [];
function check(what, passed, detail = '') {
    console.log(`${passed ? 'ok' : 'FAILED'}: ${what}${passed || !detail ? '' : `\n  ${detail}`}`);
    if (!passed)
        failures.push(what);
}

const [colourforge, site] = process.argv.slice(2).map(argument => path.resolve(argument));
const environment = { ...process.env, LANG: 'C.UTF-8' };
for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM'])
    delete environment[name];

// Through the shell, so that an argument can be bytes that are no UTF-8 (printf's octal).
function run(shellArguments, options = {}) {
    const result = spawnSync('/bin/sh', ['-c', `exec "$0" ${shellArguments}`, colourforge],
                             { env: environment, cwd: options.cwd ?? site, encoding: 'buffer' });
    return { status: result.status, out: result.stdout, err: result.stderr.toString('utf8') };
}

// Plain report of the whole site.
{
    const { status, out } = run('--check .');
    const text = out.toString('utf8');
    check('plain: status 3 for the page that cannot be read', status === 3, `status ${status}`);
    check('plain: the summary line', text.endsWith('\nChecked 7 pages: 4 pass AA, 3 fail AA; 1 could not be read.\n'), text.slice(-200));
    check('plain: pages in walk order',
          JSON.stringify(text.split('\n').filter(line => /^\.\//.test(line)).map(line => line.split(':')[0])) ===
          JSON.stringify(['./failing.html', './linked/page.html', './linked/site.css', './nested/b.xhtml',
                          './nested/deeper/PAGE.HTM', './passing.html', './styles/scheme.css', './unreadable.html']),
          text);
}

// JSON report: its shape, page by page.
{
    const { status, out, err } = run('--check --json .');
    let pages = [];
    try {
        pages = JSON.parse(out.toString('utf8'));
    } catch (error) {
        check('json: parses', false, error.message);
    }
    check('json: status 3', status === 3, `status ${status}`);
    check('json: one object per page', Array.isArray(pages) && pages.length === 8, `${pages.length}`);
    const readable = pages.filter(page => !page.error);
    const badShape = readable.filter(page =>
        JSON.stringify(Object.keys(page)) !== JSON.stringify(['file', 'colours', 'checks']) ||
        JSON.stringify(Object.keys(page.colours)) !== JSON.stringify(Attributes) ||
        !Attributes.every(attribute => Hex.test(page.colours[attribute])) ||
        JSON.stringify(page.checks.map(entry => entry.pair)) !== JSON.stringify(Pairs) ||
        !page.checks.every(entry =>
            typeof entry.ratio === 'number' &&
            typeof entry.AA === 'boolean' && typeof entry.AAA === 'boolean' &&
            ['AA', 'AAA'].every(level => entry.suggestions[level] === null || Hex.test(entry.suggestions[level])) &&
            // A level that passes suggests the colour itself.
            ['AA', 'AAA'].every(level => !entry[level] ||
                entry.suggestions[level] === page.colours[entry.pair.split('/')[0]])));
    check('json: files, colours, seven checks in order, suggestions',
          readable.length === 7 && badShape.length === 0, badShape.map(page => page.file).join(', '));
    const ratios = out.toString('utf8').match(/"ratio": [^,]*,/g) ?? [];
    check('json: every ratio written with two decimals',
          ratios.length === 7 * 7 && ratios.every(ratio => /^"ratio": \d+\.\d\d,$/.test(ratio)), ratios.join(' '));
    // 4.4781 cut to two decimals, never rounded to 4.48.
    const failing = pages.find(page => page.file === './failing.html');
    check('json: the failing page', failing && failing.checks[0].ratio === 4.47 && failing.checks[0].AA === false &&
          failing.checks[0].suggestions.AA === '#767676' && failing.checks[0].suggestions.AAA === '#595959',
          JSON.stringify(failing?.checks[0]));
    const unreadable = pages.find(page => page.file === './unreadable.html');
    check('json: the unreadable page', JSON.stringify(unreadable) ===
          JSON.stringify({ file: './unreadable.html', error: 'no such file or directory' }), JSON.stringify(unreadable));
    check('json: standard error names the unreadable page',
          err === 'colourforge: ./unreadable.html could not be read: no such file or directory\n', err);
}

// Exit statuses, and the command lines it cannot use.
const Try = "\nTry 'colourforge --help' for more information.\n";
for (const [name, shellArguments, status, err] of [
    ['every page passes', '--check passing.html linked', 0, ''],
    ['a page fails', '--check passing.html failing.html', 1, ''],
    ['a folder that is not there', '--check passing.html none/', 3, ''],
    ['a page that cannot be read outranks one that fails', '--check failing.html unreadable.html', 3, ''],
    ['--check without a file', '--check', 2, 'colourforge: --check takes at least one FILE or FOLDER' + Try],
    ['--check with --print', '--check --print tag passing.html', 2, 'colourforge: --check and --print do not go together' + Try],
    ['--json without --check', '--json passing.html', 2, 'colourforge: --json goes with --check' + Try],
    ['--html without --check', '--html report.html passing.html', 2, 'colourforge: --html goes with --check' + Try],
    ['--html without its report', '--check passing.html --html', 2, "colourforge: Missing value after '--html'." + Try],
    ['standard output is full', '--check passing.html >/dev/full', 4,
     'colourforge: cannot write standard output: no space left on device\n'],
    ['the report is full', '--check --html /dev/full passing.html', 4,
     'colourforge: cannot write /dev/full: no space left on device\n'],
    ['the dark scheme fails the sheet that passes in the light', '--check --dark styles/scheme.css', 1, ''],
]) {
    const result = run(shellArguments);
    check(`status ${status}: ${name}`, result.status === status && result.err === err,
          `status ${result.status}, standard error ${JSON.stringify(result.err)}`);
}

// A name that is no UTF-8, found in a folder and given on the command line.
{
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'colourforge-cli-'));
    try {
        fs.writeFileSync(Buffer.from(path.join(folder, 'caf\xe9 "1".html'), 'latin1'),
                         '<body bgcolor="#FFFFFF" text="#000000" link="#0066CC" alink="#B3261E" vlink="#7A3DB8">');
        const found = run(`--check --json "${folder}"`);
        const pages = JSON.parse(found.out.toString('utf8'));
        check('a Latin-1 name in a folder: valid JSON, the byte replaced, the page read',
              found.status === 0 && pages.length === 1 && pages[0].file === `${folder}/caf\uFFFD "1".html` && !pages[0].error,
              found.out.toString('utf8'));
        const given = run(`--check "$(printf '%s/caf\\351 "1".html' "${folder}")"`);
        check('a Latin-1 name given: read under its own bytes, printed as they are',
              given.status === 0 && given.out.includes(Buffer.from(`${folder}/caf\xe9 "1".html: passes AA`, 'latin1')),
              given.out.toString('latin1') + given.err);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

{
    const help = run('--help').out.toString('utf8');
    check('--help lists --check, --json and --html', ['--check', '--json', '--html <REPORT>'].every(option => help.includes(option)), help);
}

console.log(`${failures.length === 0 ? 'All passed' : `${failures.length} failed`}`);
process.exit(failures.length === 0 ? 0 : 1);
