#!/bin/bash
# Batch output against cat writing the same bytes from a file to /dev/null:
# the plain screens, and the answer key (--steps) in Markdown and in HTML,
# for two inputs: 100,000 lines of a 15-character expression, and 10 MB of
# mixed long lines (bench/long_lines.awk). Prints the times, the ratios and
# the peak memory of ipn; asserts nothing.
#   bench/batch.sh [IPN] [MB]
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

# The peak resident memory of ipn with the options on the input, in kB
# ("?" without GNU time).
peak_kb() {
    local in=$1
    shift
    if /usr/bin/time -f %M -o "$dir/rss" "$ipn" "$@" < "$in" > /dev/null 2>/dev/null; then
        cat "$dir/rss"
    else
        echo "?"
    fi
}

# measure NAME INPUT [OPTION]...: ipn with the options on INPUT against cat
# of its output.
measure() {
    local name=$1 in=$2 bytes t_ipn t_cat part kb
    shift 2
    bytes=$("$ipn" "$@" < "$in" | wc -c)
    "$ipn" "$@" < "$in" | head -c "$sample" > "$dir/out" || true
    part=$(stat -c %s "$dir/out")
    t_ipn=$(best sh -c "'$ipn' $* < '$in' > /dev/null")
    t_cat=$(best sh -c "cat '$dir/out' > /dev/null")
    kb=$(peak_kb "$in" "$@")
    rm -f "$dir/out"
    awk -v name="$name" -v ti="$t_ipn" -v tc="$t_cat" -v b="$bytes" -v p="$part" -v kb="$kb" 'BEGIN {
        tc = tc * b / p
        printf "  %s: %.0f MB in %.3f s, %.0f MB/s; peak memory %s kB\n", name, b / 1e6, ti, b / 1e6 / ti, kb
        if (p < b) printf "    cat: %.3f s for the same bytes (timed on the first %.0f MB)\n", tc, p / 1e6
        else printf "    cat: %.3f s for the same bytes\n", tc
        printf "    ratio ipn / cat: %.1f\n", ti / tc
    }'
}

# all NAME INPUT: every batch output of the input.
all() {
    echo "$1: $(wc -l < "$2") lines"
    measure "plain screens (target: within 3 times cat)" "$2"
    measure "--steps" "$2" --steps
    measure "--steps --format=html" "$2" --steps --format=html
}

awk 'BEGIN { for (i = 0; i < 100000; i++) print "a+b*c-d/e%f^g+h" }' > "$dir/short"
all "a 15-character expression" "$dir/short"
awk -v mb="$mb" -f "$here/long_lines.awk" > "$dir/long"
all "$mb MB of mixed long lines" "$dir/long"
