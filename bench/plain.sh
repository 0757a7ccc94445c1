#!/bin/bash
# Lines per second of plain output for 100,000 lines of a 15-character
# expression, against cat writing the same bytes from a file to /dev/null.
set -euo pipefail
ipn=${1:-build/ipn}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
awk 'BEGIN { for (i = 0; i < 100000; i++) print "a+b*c-d/e%f^g+h" }' > "$dir/in"
"$ipn" < "$dir/in" > "$dir/out"

# The best of five runs of a command, in seconds.
best() {
    local b=
    for _ in 1 2 3 4 5; do
        local t0 t1
        t0=$(date +%s.%N)
        "$@"
        t1=$(date +%s.%N)
        b=$(echo "$t1 - $t0" | bc -l | awk -v b="$b" '{ if (b == "" || $1 < b) print $1; else print b }')
    done
    echo "$b"
}
t_ipn=$(best sh -c "'$ipn' < '$dir/in' > /dev/null")
t_cat=$(best sh -c "cat '$dir/out' > /dev/null")
bytes=$(stat -c %s "$dir/out")
awk -v ti="$t_ipn" -v tc="$t_cat" -v b="$bytes" 'BEGIN {
    printf "ipn: 100000 lines, %.0f MB of screens in %.3f s: %.0f lines/s, %.0f MB/s\n", b / 1e6, ti, 100000 / ti, b / 1e6 / ti
    printf "cat: the same bytes in %.3f s: %.0f MB/s\n", tc, b / 1e6 / tc
    printf "ratio ipn / cat: %.1f (target: within 5)\n", ti / tc
}'
