#!/bin/bash
# Installs into a staging prefix and builds the .deb, then checks both with the
# validators and checks that the package holds exactly the installed files.
#   check-package.sh build-dir
set -u
BUILD=$(realpath "$1")
SOURCE=$(realpath "$(dirname "$0")/../..")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PASSED=0
FAILED=0

check() {
    if [ "$2" = "$3" ]; then
        PASSED=$((PASSED + 1))
        echo "ok     $1"
    else
        FAILED=$((FAILED + 1))
        printf 'FAILED %s\n       expected: %s\n       actual:   %s\n' "$1" "$3" "$2"
    fi
}

cmake --install "$BUILD" --prefix "$WORK/stage/usr" >/dev/null
STAGE=$WORK/stage/usr

desktop-file-validate "$STAGE"/share/applications/org.colourforge.ColourForge.desktop
check "the desktop entry is valid" "$?" "0"
appstreamcli validate --no-net "$STAGE"/share/metainfo/org.colourforge.ColourForge.metainfo.xml >/dev/null
check "the AppStream metadata is valid" "$?" "0"
check "the desktop entry names the installed program and passes it one file" \
    "$(sed -n 's/^Exec=//p' "$STAGE"/share/applications/org.colourforge.ColourForge.desktop)" "colourforge %f"
check "the desktop entry offers the program for pages and style sheets" \
    "$(sed -n 's/^MimeType=//p' "$STAGE"/share/applications/org.colourforge.ColourForge.desktop)" "text/html;text/css;"
[ -x "$STAGE/bin/colourforge" ]
check "the program is installed" "$?" "0"
[ -x "$STAGE/libexec/colourforge/colourforge-keeper" ]
check "the clipboard keeper is installed" "$?" "0"
# The program looks for its keeper at paths relative to its own directory.
FOUND=no
for relative in $(strings "$STAGE/bin/colourforge" | grep 'colourforge-keeper$'); do
    [ -x "$STAGE/bin/$relative" ] && FOUND=yes
done
check "the installed program finds the installed keeper" "$FOUND" "yes"
for size in 32x32 48x48 64x64 128x128 256x256; do
    check "the $size icon is a $size PNG" \
        "$(file -b "$STAGE/share/icons/hicolor/$size/apps/org.colourforge.ColourForge.png" | grep -o "${size/x/ x }")" \
        "${size/x/ x }"
done

(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >/dev/null)
DEB=$(ls "$WORK"/package/*.deb 2>/dev/null | head -n1)
check "cpack builds a .deb" "$([ -f "$DEB" ] && echo yes)" "yes"

INSTALLED=$(cd "$WORK/stage" && find . -type f | sed 's|^\./|/|' | sort)
PACKAGED=$(dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./|/|' | sort)
check "the package holds exactly the installed files" "$PACKAGED" "$INSTALLED"

DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for library in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 libstdc++6 fonts-liberation; do
    check "the package depends on $library" "$(echo "$DEPENDS" | grep -o "$library" | head -n1)" "$library"
done
check "the package is named colourforge" "$(dpkg-deb -f "$DEB" Package)" "colourforge"
check "the Debian changelog's newest entry is the package's version" \
    "$(dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/colourforge/changelog.Debian.gz 2>/dev/null |
        gzip -dc | sed -n '1s/^colourforge (\(.*\)).*/\1/p')" \
    "$(dpkg-deb -f "$DEB" Version)"
# Overrides installed with the package are read from it; each says why its tag does not apply.
LINTIAN=$(lintian --fail-on error,warning "$DEB" 2>&1)
check "lintian passes the package" "$?" "0"
check "lintian reports no errors or warnings" "$(echo "$LINTIAN" | grep -E '^[EW]: ')" ""
check "the package holds the keeper" \
    "$(dpkg-deb -c "$DEB" | awk '{print $NF}' | grep -c '^\./usr/libexec/colourforge/colourforge-keeper$')" "1"

check "LICENSE holds the full text of the GPL, version 3" \
    "$(cmp -s "$SOURCE/LICENSE" /usr/share/common-licenses/GPL-3 && echo same)" "same"
check "the AppStream metadata names the project's licence" \
    "$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$STAGE"/share/metainfo/org.colourforge.ColourForge.metainfo.xml)" \
    "GPL-3.0-or-later"

COPYRIGHT=$WORK/copyright
dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/colourforge/copyright >"$COPYRIGHT" 2>/dev/null
check "the package carries the copyright file in Debian's machine-readable format" \
    "$(head -n1 "$COPYRIGHT")" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
check "the copyright file puts every file under the GPL, version 3 or later" \
    "$(awk '/^Files:/ {files=$2} /^License:/ && files != "" {print files, $2; files=""}' "$COPYRIGHT")" "* GPL-3+"
check "the copyright file spells out its licence" "$(grep -c '^License: GPL-3+$' "$COPYRIGHT")" "2"

MAN_PAGE=./usr/share/man/man1/colourforge.1.gz
check "the package carries the manual page, compressed" \
    "$(dpkg-deb -c "$DEB" | awk '{print $NF}' | grep -cxF "$MAN_PAGE")" "1"
dpkg-deb --fsys-tarfile "$DEB" | tar -xO "$MAN_PAGE" >"$WORK/colourforge.1.gz" 2>/dev/null
check "the manual page is gzip data" "$(file -b "$WORK/colourforge.1.gz" | grep -o '^gzip compressed data')" \
    "gzip compressed data"
MAN_WARNINGS=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$WORK/colourforge.1.gz" 2>&1 >/dev/null)
check "the manual page formats without warnings" "$MAN_WARNINGS" ""
MAN_TEXT=$(LC_ALL=C MANWIDTH=200 man -l "$WORK/colourforge.1.gz" 2>/dev/null)
for section in SYNOPSIS OPTIONS FILES "THE CLIPBOARD KEEPER"; do
    check "the manual page has a section $section" "$(echo "$MAN_TEXT" | grep -c "^$section$")" "1"
done
check "the manual page names where the keeper is installed" \
    "$(echo "$MAN_TEXT" | grep -c '/usr/libexec/colourforge/colourforge-keeper')" "1"
for option in $("$STAGE/bin/colourforge" --help | grep -o -- '--[a-z-]*' | sort -u); do
    check "the manual page explains $option, which --help lists" \
        "$(echo "$MAN_TEXT" | grep -q -- "$option" && echo yes)" "yes"
done

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
