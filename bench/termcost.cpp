// Bytes the terminal display sends per key press, for a fixed set of
// expressions typed and converted key by key, beside two references on the
// same frames: a full redraw of every cell, and the number of cells changed.
#include "app.h"
#include "conio.h"
#include "display.h"
#include "encoder.h"
#include "screen.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

term_state shown; // what the terminal shows after each update
screen before;    // the model at the previous key press
char out[rendermax];
const char *typing = nullptr; // the expression being typed
bool typed = false;

struct tally {
    long keys = 0, bytes = 0, full = 0, changed = 0;
} now;

// One key press: the update it causes, and the references.
void press() {
    long c = 0;
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++) c += !look_alike(before.c[y][x], scr.c[y][x]);
    term_state blank;
    forget_terminal(blank);
    blank.width = cols;
    now.full += long(render(blank, scr, out));
    now.bytes += long(render(shown, scr, out));
    now.changed += c;
    now.keys++;
    before = scr;
}

int key() {
    press();
    return ' ';
}

// Types the expression one key at a time, echoing it, then Enter; the next
// call is the end of input.
char *line(char *s, int, line_info *info) {
    if (typed) {
        press(); // the key that brought back the frame
        return nullptr;
    }
    typed = true;
    size_t n = strlen(typing);
    for (size_t i = 0; i < n; i++) {
        putch(typing[i]);
        press();
    }
    strcpy(s, typing);
    info->len = long(n);
    info->tail = false;
    return s;
}

const display counting = {key, line, [] {}};

} // namespace

int main() {
    const char *set[] = {"(a+b)*c", "a+b*c^d^e-f/g%h", "a*(b+c)/d%e", "((a+b)*(c-d))^e^f", "a+b)"};
    printf("%-20s %5s %8s %8s %10s %8s %8s\n", "expression", "keys", "bytes", "changed", "full",
           "bytes/ch", "full/ch");
    tally all;
    for (const char *e : set) {
        screen_init();
        forget_terminal(shown);
        shown.width = cols;
        fenster();
        render(shown, scr, out); // the first full draw is not a key press
        before = scr;
        typing = e;
        typed = false;
        now = {};
        active_display = &counting;
        ipn();
        printf("%-20s %5ld %8ld %8ld %10ld %8.2f %8.2f\n", e, now.keys, now.bytes, now.changed,
               now.full, double(now.bytes) / double(now.changed),
               double(now.full) / double(now.changed));
        all.keys += now.keys, all.bytes += now.bytes, all.changed += now.changed,
            all.full += now.full;
    }
    printf("%-20s %5ld %8ld %8ld %10ld %8.2f %8.2f\n", "total", all.keys, all.bytes, all.changed,
           all.full, double(all.bytes) / double(all.changed),
           double(all.full) / double(all.changed));
    printf("target: bytes < 0.8 x changed cells: %s\n",
           double(all.bytes) < 0.8 * double(all.changed) ? "met" : "missed");
    return 0;
}
