#!/bin/bash
# Plain output against cat writing the same bytes from a file to /dev/null,
# for two inputs: 100,000 lines of a 15-character expression, and 10 MB of
# mixed long lines (bench/long_lines.awk). Prints the times, the ratio and
# the peak memory of ipn; asserts nothing.
#   bench/plain.sh [IPN] [MB]
set -euo pipefail
ipn=${1:-build/ipn}
mb=${2:-10}
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# cat reads at most this much of the output from a file; a longer output is
# timed on its first part, and the time scaled to the whole.
sample=2000000000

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

# The peak resident memory of ipn on the input, in kB ("?" without GNU time).
peak_kb() {
    if /usr/bin/time -f %M -o "$dir/rss" "$ipn" < "$1" > /dev/null 2>/dev/null; then
        cat "$dir/rss"
    else
        echo "?"
    fi
}

# measure NAME INPUT: ipn on INPUT against cat of its output.
measure() {
    local name=$1 in=$2 lines bytes t_ipn t_cat part kb
    lines=$(wc -l < "$in")
    bytes=$("$ipn" < "$in" | wc -c)
    "$ipn" < "$in" | head -c "$sample" > "$dir/out" || true
    part=$(stat -c %s "$dir/out")
    t_ipn=$(best sh -c "'$ipn' < '$in' > /dev/null")
    t_cat=$(best sh -c "cat '$dir/out' > /dev/null")
    kb=$(peak_kb "$in")
    rm -f "$dir/out"
    awk -v name="$name" -v n="$lines" -v ti="$t_ipn" -v tc="$t_cat" -v b="$bytes" -v p="$part" -v kb="$kb" 'BEGIN {
        tc = tc * b / p
        printf "%s: %d lines, %.0f MB of screens\n", name, n, b / 1e6
        printf "  ipn: %.3f s: %.0f lines/s, %.0f MB/s; peak memory %s kB\n", ti, n / ti, b / 1e6 / ti, kb
        if (p < b) printf "  cat: %.3f s for the same bytes (timed on the first %.0f MB): %.0f MB/s\n", tc, p / 1e6, b / 1e6 / tc
        else printf "  cat: %.3f s for the same bytes: %.0f MB/s\n", tc, b / 1e6 / tc
        printf "  ratio ipn / cat: %.1f (target: within 3)\n", ti / tc
    }'
}

awk 'BEGIN { for (i = 0; i < 100000; i++) print "a+b*c-d/e%f^g+h" }' > "$dir/short"
measure "a 15-character expression" "$dir/short"
awk -v mb="$mb" -f "$here/long_lines.awk" > "$dir/long"
measure "$mb MB of mixed long lines" "$dir/long"
