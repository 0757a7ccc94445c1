// Bytes the terminal display sends per key press with the teaching panel,
// for the expressions of termcost typed and converted key by key: the
// screen alone, the screen with the panel beside it on 120 columns (on a
// terminal without left and right margins, and on one with them, where rows
// can scroll beside the panel without moving it), and with the step on row
// 26 of an 80 x 26 terminal.
#include "app/app.h"
#include "app/teach.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "console/model/panel.h"
#include "console/model/screen.h"
#include "console/term/encoder.h"
#include "console/term/panel_layout.h"

#include <cstdio>
#include <cstring>

namespace {

// One terminal the frames are sent to: what it shows, and the bytes sent.
struct terminal {
    term_state shown;
    term_block panel_block;
    bool side = false; // the panel beside the screen, else the step on row 26
    bool with_panel = false;
    std::uint64_t laid_out = 0;
    long bytes = 0;

    void open(int width, int lines, bool panel_on, bool beside, bool margins = false) {
        forget_terminal(shown);
        shown.width = width, shown.lines = lines, shown.margins = margins;
        with_panel = panel_on, side = beside;
        forget_block(panel_block);
        panel_block.version = panel_block.drawn_version = 0;
        if (side)
            panel_block.left = cols + 1, panel_block.top = 0, panel_block.width = width - cols - 1,
            panel_block.height = rows;
        else
            panel_block.left = 0, panel_block.top = rows, panel_block.width = width,
            panel_block.height = 1;
        laid_out = 0;
    }
    // Sends a frame; returns its bytes.
    long frame() {
        static char out[rendermax + block_render_max];
        term_block *blocks[1] = {&panel_block};
        if (with_panel && laid_out != panel.version) {
            if (side)
                lay_out_panel(panel, panel_block);
            else
                lay_out_step_rows(panel, panel_block);
            laid_out = panel.version;
        }
        return long(render(shown, scr, blocks, with_panel ? 1 : 0, out));
    }
};

terminal alone, wide, margins, tall;
terminal *const all[] = {&alone, &wide, &margins, &tall};
constexpr int terminals = sizeof all / sizeof all[0];
const char *typing = nullptr; // the expression being typed
bool typed = false;
long keys = 0;

void press() {
    keys++;
    for (terminal *t : all) t->bytes += t->frame();
}

int key(const key_wait &) {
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

const display counting = {key, line, [] {}, [] { return false; }, [] {}, [] { return false; }};

} // namespace

int main() {
    const char *set[] = {"(a+b)*c", "a+b*c^d^e-f/g%h", "a*(b+c)/d%e", "((a+b)*(c-d))^e^f", "a+b)"};
    printf("%-20s %5s %8s %6s %8s %6s %8s %6s %8s %6s\n", "expression", "keys", "screen", "/key",
           "panel", "/key", "margins", "/key", "row 26", "/key");
    long total_keys = 0, total[terminals] = {};
    teach_open(panel_keys::terminal);
    for (const char *e : set) {
        screen_init();
        alone.open(cols, rows, false, false);
        wide.open(120, rows, true, true);
        margins.open(120, rows, true, true, true);
        tall.open(cols, rows + 1, true, false);
        fenster();
        for (terminal *t : all) t->frame(); // the first full draw is not a key press
        for (terminal *t : all) t->bytes = 0;
        typing = e;
        typed = false;
        keys = 0;
        active_display = &counting;
        ipn();
        printf("%-20s %5ld", e, keys);
        for (int i = 0; i < terminals; i++) {
            printf(" %8ld %6.1f", all[i]->bytes, double(all[i]->bytes) / double(keys));
            total[i] += all[i]->bytes;
        }
        printf("\n");
        total_keys += keys;
    }
    printf("%-20s %5ld", "total", total_keys);
    for (long b : total) printf(" %8ld %6.1f", b, double(b) / double(total_keys));
    printf("\n");
    return 0;
}
