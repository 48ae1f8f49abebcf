#!/bin/bash
# The save of a page killed, and failing, at every system call it makes, under strace's
# fault injection; then a full disk, injected and, where a tmpfs can be mounted, real.
#   save-faults.sh SAVETOOL
# After each kill the page holds the whole old text or the whole new one, and the folder
# holds nothing else but, after a kill between naming the new file and the rename, that
# file under its fixed name, which the next save removes. After each failure the page holds
# the old text and the folder nothing else, unless the save said it saved (the page then
# holds the new text) or only the folder's sync failed, after the rename.
# Exit status 77 (skipped) where strace cannot trace here.
set -u
TOOL=$(realpath "$1")
PASSED=0
FAILED=0
check() {
    if [ "$2" = "$3" ]; then
        PASSED=$((PASSED + 1))
    else
        FAILED=$((FAILED + 1))
        printf 'FAILED %s\n       expected: %s\n       actual:   %s\n' "$1" "$3" "$2"
    fi
}

if ! command -v strace >/dev/null || ! strace -f -qq -o /dev/null true 2>/dev/null; then
    echo "skipped: strace is missing or cannot trace here (scripts/install-deps test installs it)"
    exit 77
fi

WORK=$(mktemp -d)
MOUNTED=""
cleanup() {
    [ -n "$MOUNTED" ] && umount "$MOUNTED" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
SITE=$WORK/site
mkdir "$SITE"
PAGE=$SITE/page.html
LEFTOVER=.page.html.colourforge-save
# Large enough to take several writes' worth of the page cache, with a final line without a
# line break; the new text differs in length.
{
    echo '<!DOCTYPE html><html><body bgcolor="#FFFFFF" text="#000000">'
    for line in $(seq 1 4000); do echo "<p>Paragraph $line of the old page, which is long enough.</p>"; done
    printf '</body></html>'
} >"$WORK/old"
sed 's/#FFFFFF/#FFF8E7/; s/of the old page/of the new page, now a little longer/' "$WORK/old" >"$WORK/new"

reset_page() {
    rm -rf "$SITE"
    mkdir "$SITE"
    cp "$WORK/old" "$PAGE"
    chmod 0644 "$PAGE"
}

# "old", "new" or "torn", and the folder's names other than the page.
page_state() {
    if cmp -s "$PAGE" "$WORK/old"; then
        echo -n old
    elif cmp -s "$PAGE" "$WORK/new"; then
        echo -n new
    else
        echo -n torn
    fi
    echo -n " $(ls -A "$SITE" | grep -vx page.html | tr '\n' ' ')"
}

# The system calls of one whole save, in order, one name a line.
syscalls() {
    reset_page
    strace -f -qq -o "$WORK/trace" "$TOOL" "$PAGE" "$WORK/old" "$WORK/new" "$@" 2>/dev/null
    check "the save runs under strace ($*)" "$?" "0"
    sed -E 's/^[0-9]+ +//' "$WORK/trace" | grep -E '^[a-z_0-9]+\(' | sed -E 's/\(.*//' >"$WORK/calls"
    total=$(wc -l <"$WORK/calls")
}

# traced INJECTION [named]: the save under strace with one fault, as its status. In a command
# substitution, so that bash does not announce every kill.
traced() {
    local injection=$1 call quiet
    shift
    call=${injection#inject=}
    quiet=$(timeout 60 strace -f -qq -o /dev/null -e "trace=${call%%:*}" -e "$injection" \
        "$TOOL" "$PAGE" "$WORK/old" "$WORK/new" "$@" 2>&1)
}

# kill_everywhere [named]: each system call in turn, by name and its count among its name.
kill_everywhere() {
    local mode=${1:-unnamed} index=0 name nth state old=0 new=0 leftovers=0
    syscalls "$@"
    declare -A seen=()
    while read -r name; do
        index=$((index + 1))
        seen[$name]=$((${seen[$name]:-0} + 1))
        nth=${seen[$name]}
        reset_page
        traced "inject=$name:signal=KILL:when=$nth" "$@"
        state=$(page_state)
        case "$state" in
        "old ") old=$((old + 1)) ;;
        "new ") new=$((new + 1)) ;;
        "old $LEFTOVER " | "new $LEFTOVER ")
            [ "$mode" = unnamed ] || check "killed at call $index ($name #$nth), $mode: a stray file" "$state" "${state%% *} "
            leftovers=$((leftovers + 1))
            # The next save removes what this one left.
            cp "$PAGE" "$WORK/current"
            "$TOOL" "$PAGE" "$WORK/current" "$WORK/new" "$@"
            check "after a kill at call $index ($name #$nth), $mode: the next save clears the leftover" \
                "$?:$(page_state)" "0:new "
            continue
            ;;
        *)
            # A file named from the start stays where a kill leaves it: mkstemp's name is its own.
            if [ "$mode" = named ] && [[ "$state" =~ ^(old|new)\ \.page\.html\.colourforge-[A-Za-z0-9]{6}\ $ ]]; then
                leftovers=$((leftovers + 1))
                continue
            fi
            check "killed at call $index ($name #$nth), $mode: the whole old or new page and nothing else" \
                "$state" "old  or  new "
            ;;
        esac
    done <"$WORK/calls"
    echo "$mode: killed at each of $total system calls: $old left the old page, $new the new one," \
        "$leftovers the new file beside it"
    check "$mode: some kills came before the rename" "$([ "$old" -gt 0 ] && echo yes)" "yes"
    check "$mode: some kills came after the rename" "$([ "$new" -gt 0 ] && echo yes)" "yes"
}

# fail_everywhere: each system call in turn fails with EIO (ENOSPC for a write).
fail_everywhere() {
    local index=0 name nth state status error last_fsync failed=0 saved=0
    syscalls "$@"
    last_fsync=$(grep -c '^fsync$' "$WORK/calls")
    declare -A seen=()
    while read -r name; do
        index=$((index + 1))
        seen[$name]=$((${seen[$name]:-0} + 1))
        nth=${seen[$name]}
        error=EIO
        [ "$name" = write ] && error=ENOSPC
        reset_page
        traced "inject=$name:error=$error:when=$nth" "$@"
        status=$?
        state=$(page_state)
        if [ "$status" -eq 0 ]; then
            saved=$((saved + 1))
            check "$name #$nth failing ($error): said saved, and is" "$state" "new "
        elif [ "$name" = fsync ] && [ "$nth" -eq "$last_fsync" ]; then
            check "the folder's sync failing: said failed, after the rename" "$status:$state" "2:new "
        else
            failed=$((failed + 1))
            check "$name #$nth failing ($error): the old page and nothing else" "$state" "old "
        fi
    done <"$WORK/calls"
    echo "${1:-unnamed}: failed at each of $total system calls: $failed times the page stayed, $saved times it" \
        "was saved all the same"
}

kill_everywhere
kill_everywhere named
fail_everywhere
fail_everywhere named

# A file system without unnamed files: the one openat with O_TMPFILE refused as such.
syscalls
nth=$(sed -E 's/^[0-9]+ +//' "$WORK/trace" | grep -E '^openat\(' | grep -n O_TMPFILE | cut -d: -f1)
reset_page
traced "inject=openat:error=EOPNOTSUPP:when=$nth"
check "no unnamed files (openat #$nth): saved, named from the start" "$?:$(page_state)" "0:new "
# No /proc to name an unnamed file through, and no privilege to name it otherwise.
reset_page
traced "inject=linkat:error=ENOENT"
check "no way to name an unnamed file: saved, named from the start" "$?:$(page_state)" "0:new "

# A full disk at the first write, which is the new file's.
reset_page
message=$(strace -f -qq -o /dev/null -e trace=write -e inject=write:error=ENOSPC:when=1 \
    "$TOOL" "$PAGE" "$WORK/old" "$WORK/new" 2>&1)
check "a full disk: failed, and why" "$?:$message" "2:savetool: no space left on device"
check "a full disk: the old page and nothing else" "$(page_state)" "old "

# A real full disk: a tmpfs with room for the old page and both, but filled so that half the
# new one does not fit beside the old.
TMPFS=$WORK/tmpfs
mkdir "$TMPFS"
OLD_SIZE=$(stat -c %s "$WORK/old")
NEW_SIZE=$(stat -c %s "$WORK/new")
TMPFS_KIB=$(((OLD_SIZE + NEW_SIZE) / 1024 + 64))
if mount -t tmpfs -o "size=${TMPFS_KIB}k,mode=0755" colourforge-save-test "$TMPFS" 2>"$WORK/mount-error"; then
    MOUNTED=$TMPFS
    cp "$WORK/old" "$TMPFS/page.html"
    head -c $((TMPFS_KIB * 1024 - OLD_SIZE - NEW_SIZE / 2)) /dev/zero >"$TMPFS/filler"
    message=$("$TOOL" "$TMPFS/page.html" "$WORK/old" "$WORK/new" 2>&1)
    check "a full tmpfs: failed, and why" "$?:$message" "2:savetool: no space left on device"
    check "a full tmpfs: the old page" "$(cmp -s "$TMPFS/page.html" "$WORK/old" && echo same)" "same"
    check "a full tmpfs: nothing else" "$(ls -A "$TMPFS" | tr '\n' ' ')" "filler page.html "
    rm "$TMPFS/filler"
    "$TOOL" "$TMPFS/page.html" "$WORK/old" "$WORK/new"
    check "the tmpfs with room again: saved" "$?:$(cmp -s "$TMPFS/page.html" "$WORK/new" && echo same)" "0:same"
    umount "$TMPFS" && MOUNTED=""
else
    echo "skipped the full tmpfs: cannot mount one here ($(cat "$WORK/mount-error"))"
fi

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
