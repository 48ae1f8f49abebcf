'use strict';
// The real `colourforge --apply` on a small site copied into a temporary folder: the notes
// on standard error, every exit status, what the pages show afterwards (read back with
// --print), --dry-run's diff applied by patch, - for COLOURS, --dark.
//   node cli.js COLOURFORGE SITE
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const failures = [];
let skipped = 0;
function check(what, passed, detail = '') {
    console.log(`${passed ? 'ok' : 'FAILED'}: ${what}${passed || !detail ? '' : `\n  ${detail}`}`);
    if (!passed)
        failures.push(what);
}

const [colourforge, site] = process.argv.slice(2).map(argument => path.resolve(argument));
const environment = { ...process.env, LANG: 'C.UTF-8' };
for (const name of ['DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM'])
    delete environment[name];

const folders = [];
// A fresh copy of the site for each case, removed at the end.
function copy() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'colourforge-apply-'));
    folders.push(folder);
    fs.cpSync(site, folder, { recursive: true });
    return folder;
}

// Through the shell, so that redirections can be part of the arguments.
function run(folder, shellArguments, input) {
    const result = spawnSync('/bin/sh', ['-c', `exec "$0" ${shellArguments}`, colourforge],
                             { env: environment, cwd: folder, encoding: 'utf8', input: input ?? '' });
    return { status: result.status, out: result.stdout, err: result.stderr };
}

// The five colours a page shows, as --print tag gives them.
function shown(folder, file, dark = false) {
    const printed = run(folder, `--print tag ${dark ? '--dark ' : ''}${file}`).out;
    return Object.fromEntries([...printed.matchAll(/([A-Z]+)="(#[0-9A-F]{6})"/g)].map(match => [match[1], match[2]]));
}

function names(folder) {
    return fs.readdirSync(folder, { recursive: true }).sort().join(' ');
}

const Tag = '\'<BODY BGCOLOR="#FFF8E7" LINK="#8B0000">\'';
const Css = 'body { background-color: #FFF8E7; color: #333333; }\n' +
            'a:link { color: #8B0000; }\na:visited { color: #5A2D82; }\na:active { color: #B3261E; }\n';
const Try = "\nTry 'colourforge --help' for more information.\n";

// Written, then already showing the colours.
{
    const folder = copy();
    const before = names(folder);
    const first = run(folder, `--apply ${Tag} page.html`);
    check('written: status 0', first.status === 0, `status ${first.status}`);
    check('written: the note', first.err === 'Wrote BGCOLOR, LINK into page.html: 2 values changed.\n', first.err);
    check('written: nothing on standard output', first.out === '', first.out);
    const colours = shown(folder, 'page.html');
    check('written: the page shows the colours, the others as they were',
          colours.BGCOLOR === '#FFF8E7' && colours.LINK === '#8B0000' && colours.TEXT === '#000000',
          JSON.stringify(colours));
    check('written: no file left beside the page', names(folder) === before, names(folder));
    const text = fs.readFileSync(path.join(folder, 'page.html'));
    const inode = fs.statSync(path.join(folder, 'page.html')).ino;
    const second = run(folder, `--apply ${Tag} page.html`);
    check('again: status 0', second.status === 0, `status ${second.status}`);
    check('again: the note', second.err === 'page.html already shows these colours: nothing was written.\n', second.err);
    check('again: the file untouched', text.equals(fs.readFileSync(path.join(folder, 'page.html'))) &&
          fs.statSync(path.join(folder, 'page.html')).ino === inode);
}

// A page styled by its own style element and a sheet it links, from a folder above.
{
    const folder = copy();
    const result = run(path.dirname(folder), `--apply - ${path.basename(folder)}/styled.html`, Css);
    check('a linked sheet: status 0', result.status === 0, `status ${result.status}: ${result.err}`);
    check('a linked sheet: the note names the file as given',
          new RegExp(`^Wrote BGCOLOR, TEXT, LINK, ALINK, VLINK into ${path.basename(folder)}/styled\\.html: ` +
                     '\\d+ values changed\\.\n$').test(result.err),
          result.err);
    const colours = shown(folder, 'styled.html');
    check('a linked sheet: - read the colours from standard input, and the page shows them',
          JSON.stringify(colours) === JSON.stringify({ BGCOLOR: '#FFF8E7', TEXT: '#333333', LINK: '#8B0000', ALINK: '#B3261E', VLINK: '#5A2D82' }),
          JSON.stringify(colours));
    check('a linked sheet: the sheet is not written',
          fs.readFileSync(path.join(folder, 'css/site.css'), 'utf8') === fs.readFileSync(path.join(site, 'css/site.css'), 'utf8'));
}

// A dry run: the diff on standard output, nothing written, and patch applies it.
{
    const folder = copy();
    const result = run(folder, `--apply ${Tag} --dry-run page.html unterminated.html`);
    check('dry run: status 0', result.status === 0, `status ${result.status}`);
    check('dry run: the notes', result.err ===
          'Would write BGCOLOR, LINK into page.html: 2 values would change.\n' +
          'Would write BGCOLOR, LINK into unterminated.html: 2 values would change.\n', result.err);
    check('dry run: the headers and hunks', result.out.startsWith('--- a/page.html\n+++ b/page.html\n@@ -1,7 +1,7 @@\n') &&
          result.out.includes('\n--- a/unterminated.html\n+++ b/unterminated.html\n@@ -1,7 +1,7 @@\n'), result.out);
    check('dry run: a page without a last line break says so',
          result.out.endsWith(' </html>\n\\ No newline at end of file\n'), result.out);
    check('dry run: nothing written', ['page.html', 'unterminated.html'].every(file =>
          fs.readFileSync(path.join(folder, file)).equals(fs.readFileSync(path.join(site, file)))));
    fs.writeFileSync(path.join(folder, 'changes.diff'), result.out);
    const patchCheck = spawnSync('patch', ['-p1', '-F0', '--dry-run', '-i', 'changes.diff'], { cwd: folder, encoding: 'utf8' });
    check('dry run: patch --dry-run applies the diff', patchCheck.status === 0 &&
          patchCheck.stdout === 'checking file page.html\nchecking file unterminated.html\n', patchCheck.stdout + patchCheck.stderr);
    // Applied for real, the diff gives what --apply writes.
    const written = copy();
    run(written, `--apply ${Tag} page.html unterminated.html`);
    spawnSync('patch', ['-p1', '-F0', '-s', '-i', 'changes.diff'], { cwd: folder });
    check('dry run: the diff applied gives the pages --apply writes', ['page.html', 'unterminated.html'].every(file =>
          fs.readFileSync(path.join(folder, file)).equals(fs.readFileSync(path.join(written, file)))));
    const none = run(folder, `--apply ${Tag} --dry-run page.html`);
    check('dry run: a page already showing the colours gives no diff',
          none.status === 0 && none.out === '' && none.err === 'page.html already shows these colours: nothing was written.\n',
          JSON.stringify(none));
    const full = run(copy(), `--apply ${Tag} --dry-run page.html >/dev/full`);
    check('dry run: standard output full: status 4', full.status === 4 &&
          full.err.endsWith('colourforge: cannot write standard output: no space left on device\n'), JSON.stringify(full));
}

// --dark: the colours for a dark desktop, the light ones kept.
{
    const folder = copy();
    const result = run(folder, '--apply \'<BODY BGCOLOR="#1E1E1E" TEXT="#DDDDDD">\' --dark page.html');
    check('--dark: status 0', result.status === 0, `status ${result.status}: ${result.err}`);
    check('--dark: the note', result.err === 'Wrote BGCOLOR, TEXT into page.html for the dark scheme: 2 values changed.\n',
          result.err);
    const dark = shown(folder, 'page.html', true);
    const light = shown(folder, 'page.html');
    check('--dark: the page shows them to a dark desktop', dark.BGCOLOR === '#1E1E1E' && dark.TEXT === '#DDDDDD',
          JSON.stringify(dark));
    check('--dark: and its light colours as before', light.BGCOLOR === '#FFFFFF' && light.TEXT === '#000000',
          JSON.stringify(light));
}

// The statuses of files that cannot be read, written or given the colours; several files.
{
    const folder = copy();
    // UTF-16 with half a surrogate pair: it cannot be written back as it was.
    fs.writeFileSync(path.join(folder, 'broken.html'),
                     Buffer.concat([Buffer.from([0xFF, 0xFE]), Buffer.from('<body bgcolor="#FFFFFF">', 'utf16le'),
                                    Buffer.from([0x00, 0xD8])]));
    const missing = run(folder, `--apply ${Tag} missing.html`);
    check('status 3: a file that cannot be read', missing.status === 3 &&
          missing.err === 'missing.html could not be read: no such file or directory.\n', JSON.stringify(missing));
    const refused = run(folder, `--apply ${Tag} broken.html`);
    check('status 5: a page that cannot be given the colours', refused.status === 5 &&
          refused.err === 'broken.html was not written: its UTF-16 text holds what cannot be written back as it was.\n',
          JSON.stringify(refused));
    const several = run(folder, `--apply ${Tag} broken.html missing.html page.html`);
    check('several files: every one tried, the highest status', several.status === 5 && several.err ===
          'broken.html was not written: its UTF-16 text holds what cannot be written back as it was.\n' +
          'missing.html could not be read: no such file or directory.\n' +
          'Wrote BGCOLOR, LINK into page.html: 2 values changed.\n', JSON.stringify(several));
    const readable = run(copy(), `--apply ${Tag} missing.html page.html`);
    check('several files: 3 when one cannot be read', readable.status === 3, JSON.stringify(readable));
}

// Status 4: a file that cannot be written. Root writes whatever the permission bits say, so
// there the file is made immutable.
{
    const folder = copy();
    const page = path.join(folder, 'page.html');
    let reason = 'permission denied';
    let made = true;
    if (process.getuid() === 0) {
        made = spawnSync('chattr', ['+i', page]).status === 0;
        reason = 'operation not permitted';
    } else {
        fs.chmodSync(page, 0o444);
    }
    if (made) {
        const result = run(folder, `--apply ${Tag} page.html`);
        if (process.getuid() === 0)
            spawnSync('chattr', ['-i', page]);
        check('status 4: a file that cannot be written', result.status === 4 &&
              result.err === `page.html could not be written: ${reason}.\n`, JSON.stringify(result));
        check('status 4: the file as it was', fs.readFileSync(page).equals(fs.readFileSync(path.join(site, 'page.html'))));
    } else {
        skipped++;
        console.log('skipped: status 4: running as root on a file system where chattr +i cannot make a file immutable');
    }
}

// Command lines it cannot use.
for (const [name, shellArguments, err, input] of [
    ['no FILE', `--apply ${Tag}`, 'colourforge: --apply takes at least one FILE to write into' + Try],
    ['no COLOURS', '--apply', "colourforge: Missing value after '--apply'." + Try],
    ['COLOURS that set none', '--apply "<BODY>" page.html',
     'colourforge: --apply: the colours given set none of BGCOLOR, TEXT, LINK, ALINK and VLINK; give a BODY tag ' +
     'or a style sheet, as Copy Code or Copy as CSS give them' + Try],
    ['COLOURS from standard input that set none', '--apply - page.html',
     'colourforge: --apply: the colours given set none of BGCOLOR, TEXT, LINK, ALINK and VLINK; give a BODY tag ' +
     'or a style sheet, as Copy Code or Copy as CSS give them' + Try, 'nothing here'],
    ['- for a FILE', `--apply ${Tag} -`, 'colourforge: --apply writes into files: - names none' + Try],
    ['with --print', `--apply ${Tag} --print tag page.html`, 'colourforge: --apply and --print do not go together' + Try],
    ['with --check', `--apply ${Tag} --check page.html`, 'colourforge: --apply and --check do not go together' + Try],
    ['with --json', `--apply ${Tag} --json page.html`, 'colourforge: --apply and --json do not go together' + Try],
    ['--dry-run without --apply', '--dry-run page.html', 'colourforge: --dry-run goes with --apply' + Try],
]) {
    const folder = copy();
    const result = run(folder, shellArguments, input);
    check(`status 2: ${name}`, result.status === 2 && result.err === err,
          `status ${result.status}, standard error ${JSON.stringify(result.err)}`);
    check(`status 2: ${name}: nothing written`,
          fs.readFileSync(path.join(folder, 'page.html')).equals(fs.readFileSync(path.join(site, 'page.html'))));
}

{
    const help = run(site, '--help').out;
    check('--help lists --apply and --dry-run', ['--apply <COLOURS>', '--dry-run'].every(option => help.includes(option)), help);
    check('--help gives the exit statuses of --apply', help.includes('With --apply, the exit status is 0 when every FILE') &&
          help.includes('and 5 when a page could not be given the'), help);
}

for (const folder of folders)
    fs.rmSync(folder, { recursive: true, force: true });
console.log(`${failures.length === 0 ? 'All passed' : `${failures.length} failed`}${skipped ? `, ${skipped} skipped` : ''}`);
process.exit(failures.length === 0 ? 0 : 1);
