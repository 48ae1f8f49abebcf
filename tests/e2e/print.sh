#!/bin/bash
# colourforge --print answers without a display: the tag or the CSS on standard output, the
# note on standard error, status 0 when something was taken, 1 when nothing was, 2 for a
# command line it cannot use, 3 when the page could not be read (nothing on standard output)
# and 4 when the output could not be written.
#   print.sh path/to/colourforge
set -u
PROGRAM=$1
. "$(dirname "$0")/checks.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

printf '<body bgcolor="#fff8e7" text="#333">\n' >"$WORK/page.html"
printf '<p>No colours here.</p>\n' >"$WORK/plain.html"
printf 'a:visited { color: teal }\n' >"$WORK/sheet.css"
DEFAULT_TAG='<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
PAGE_TAG='<BODY BGCOLOR="#FFF8E7" TEXT="#333333" LINK="#0000FF" ALINK="#FF0000" VLINK="#400040">'
SHEET_CSS='body { background-color: #FFFFFF; color: #000000; }
a:link { color: #0000FF; }
a:visited { color: #008080; }
a:active { color: #FF0000; }'
TRY="Try 'colourforge --help' for more information."

mkfifo "$WORK/fifo"
head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' 'a' >"$WORK/large.html"

# name | arguments | standard input (a file in WORK, or nothing) | status | standard output | standard error
CASES=(
    "a page as a tag|--print tag page.html||0|$PAGE_TAG|Took BGCOLOR, TEXT from page.html."
    "a style sheet as CSS|--print css sheet.css||0|$SHEET_CSS|Took VLINK from sheet.css."
    "standard input|--print tag -|page.html|0|$PAGE_TAG|Took BGCOLOR, TEXT from standard input."
    "the dark scheme asked for|--print tag --dark page.html||0|$PAGE_TAG|Took BGCOLOR, TEXT from page.html.
The dark reading is the same as the light one: the page has no dark scheme of its own."
    "Qt's own options around it|-platform xcb --print=tag -style fusion page.html||0|$PAGE_TAG|Took BGCOLOR, TEXT from page.html."
    "nothing taken|--print tag plain.html||1|$DEFAULT_TAG|No colours found in plain.html."
    "a file that is not there|--print tag none.html||3||none.html could not be read: no such file or directory."
    "a folder|--print tag .||3||. could not be read: is a directory."
    "a FIFO|--print tag fifo||3||fifo could not be read: not a regular file."
    "more than 16 MiB on standard input|--print tag -|large.html|3||Standard input could not be read: larger than 16 MiB."
    "a format it does not know|--print xml page.html||2||colourforge: --print takes tag or css, not 'xml'
$TRY"
    "no file|--print css||2||colourforge: --print takes one FILE, or - for standard input
$TRY"
    "two files|--print css page.html plain.html||2||colourforge: --print takes one FILE, or - for standard input
$TRY"
    "--dark without a file|--dark||2||colourforge: --dark goes with --print, --check, --apply or a FILE
$TRY"
    "an unknown option|--bogus||2||colourforge: Unknown option 'bogus'.
$TRY"
    "two files for the window|page.html plain.html||2||colourforge: one FILE at most
$TRY"
)

cd "$WORK" || exit 1
for row in "${CASES[@]}"; do
    IFS='|' read -r -d '' name arguments input status expected_output expected_note <<<"$row"
    expected_note=${expected_note%$'\n'}
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 "$PROGRAM" $arguments \
        <"${input:-/dev/null}" >"$WORK/out" 2>"$WORK/err"
    actual_status=$?
    check "$name: status" "$actual_status" "$status"
    check "$name: standard output" "$(cat "$WORK/out")" "$expected_output"
    check "$name: standard error" "$(cat "$WORK/err")" "$expected_note"
done

# A name with a line break and an escape sequence cannot break the note's line or colour
# the terminal.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 "$PROGRAM" --print tag \
    $'bad\nname\e[31m' >"$WORK/out" 2>"$WORK/err"
check "a name with control characters: status" "$?" 3
check "a name with control characters: standard error" "$(cat "$WORK/err")" \
    "bad name?[31m could not be read: no such file or directory."

# Output that cannot be written: the status says so, and so does standard error.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 "$PROGRAM" --print tag page.html \
    >/dev/full 2>"$WORK/err"
check "a full disk: status" "$?" 4
check "a full disk: standard error" "$(cat "$WORK/err")" "Took BGCOLOR, TEXT from page.html.
colourforge: cannot write the colours to standard output: No space left on device"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
