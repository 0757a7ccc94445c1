#!/bin/bash
# Makes docs/screenshot.png: the program in the middle of a conversion, in a
# real terminal emulator (xterm) on a virtual X display.
# Needs: apt-get install -y xvfb xterm imagemagick x11-utils tmux fonts-dejavu-core
set -euo pipefail
cd "$(dirname "$0")/.."
ipn=${1:-build/ipn}
out=docs/screenshot.png
sock=ipn-shot-$$
disp=:$((90 + $$ % 9))

Xvfb "$disp" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# The program runs in a detached tmux session of 80 x 25, driven key by key.
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 "env TERM=xterm-256color $ipn" \; \
    set-option -g status off
# Polls the pane until it shows the text given.
wait_for() {
    for _ in $(seq 500); do
        tmux -L "$sock" capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.02
    done
    echo "screenshot: the screen never showed: $1" >&2
    return 1
}
wait_for "Enter input string:"
tmux -L "$sock" send-keys -l "a*(b+c)/d%e"
tmux -L "$sock" send-keys Enter
wait_for "Syntax correct"
for _ in $(seq 8); do tmux -L "$sock" send-keys Space; done
wait_for "#*(+                                    abc"

# A real terminal emulator shows the session.
DISPLAY=$disp xterm -T ipnshot -xrm 'XTerm*allowTitleOps: false' -geometry 80x25+0+0 \
    -fa "DejaVu Sans Mono" -fs 13 -bg black -fg grey -e tmux -L "$sock" attach &
for _ in $(seq 250); do
    DISPLAY=$disp xwininfo -name ipnshot >/dev/null 2>&1 && break
    sleep 0.02
done
sleep 1 # let xterm draw the whole screen
id=$(DISPLAY=$disp xwininfo -name ipnshot | awk '/Window id:/ { print $4 }')
DISPLAY=$disp timeout 30 import -window "$id" "$out"
echo "wrote $out"
