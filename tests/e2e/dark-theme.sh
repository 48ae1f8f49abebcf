#!/bin/bash
# Under qt6ct's "darker" colour scheme every code and component value must be legible: the
# text in each code label and box stands out from its field by at least 4.5:1, read off a
# screenshot of the real window.
#   dark-theme.sh path/to/colourforge [screenshot.png]
set -u
PROGRAM=$1
SHOT=${2:-$(mktemp --suffix=.png)}
. "$(dirname "$0")/x11session.sh"
trap stop_x_session EXIT
start_x_session || exit 1

export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(cd "$(dirname "$0")/qt6ct-dark" && pwd)
QT_QPA_PLATFORMTHEME=qt6ct launch
import -window "$WINDOW" "$SHOT"

# Lightest over darkest relative luminance inside a control, its border left out.
contrast_in() {
    local x=$1 y=$2 width=$3 height=$4
    convert "$SHOT" -crop "${width}x${height}+${x}+$((MENU_HEIGHT + y))" +repage -shave 3x3 \
        -colorspace LinearGray -format "%[fx:(maxima + 0.05) / (minima + 0.05)]" info:
}

legible() {
    awk -v ratio="$1" 'BEGIN { print (ratio >= 4.5 ? "legible" : "illegible (" ratio ":1)") }'
}

ROWS="BGCOLOR TEXT LINK ALINK VLINK"
row=0
for attribute in $ROWS; do
    top=$((16 + 32 * row))
    check "$attribute code" "$(legible "$(contrast_in 152 "$top" 49 25)")" "legible"
    column=0
    for component in Red Green Blue; do
        check "$attribute $component value" "$(legible "$(contrast_in $((232 + 56 * column)) "$top" 33 25)")" "legible"
        column=$((column + 1))
    done
    row=$((row + 1))
done
check "the BGCOLOR list's text" "$(legible "$(contrast_in 400 16 100 21)")" "legible"
quit_app

echo "screenshot: $SHOT"
echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
