# One line per check, "ok" or "FAILED" with what was expected; the script's summary
# counts them. Sourced by the end-to-end scripts.
PASSED=0
FAILED=0

check() {
    local what=$1 actual=$2 expected=$3
    if [ "$actual" = "$expected" ]; then
        PASSED=$((PASSED + 1))
        echo "ok     $what"
    else
        FAILED=$((FAILED + 1))
        echo "FAILED $what"
        echo "       expected: $expected"
        echo "       actual:   $actual"
    fi
}
