#!/bin/bash
# Makes docs/worksheet.png: the first page of a worksheet as it prints on A4,
# and with KEY=1 docs/key.png, the same page of its answer key.
# Needs: apt-get install -y chromium poppler-utils
set -euo pipefail
cd "$(dirname "$0")/.."
ipn=${1:-build/ipn}
kind=--worksheet out=docs/worksheet.png
if [ "${KEY:-}" = 1 ]; then kind=--steps out=docs/key.png; fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The paper's size is the printer's; here it is set to A4 as a printer would.
"$ipn" --exercises 6 --seed 42 --length 5-15 "$kind" --format html |
    sed 's/<style>/<style>@page { size: A4; }/' > "$dir/handout.html"
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --no-pdf-header-footer)
# The browser's sandbox cannot start as root.
if [ "$(id -u)" = 0 ]; then flags+=(--no-sandbox); fi
chromium "${flags[@]}" --user-data-dir="$dir/profile" --print-to-pdf="$dir/handout.pdf" \
    "file://$dir/handout.html" 2>/dev/null
pdftoppm -f 1 -l 1 -r 100 -png -singlefile "$dir/handout.pdf" "${out%.png}"
echo "made $out"
