// Runs console operations read from the fuzzer's input on the screen model
// and, at every frame, plays the encoder's bytes on the small terminal of the
// tests, fed from the start: 80 to 300 columns wide and 24 to 60 rows high,
// with colours or without, keeping the cursor's column at IL and DL or not,
// with left and right margins or without, with the teaching panel beside or
// under the screen or without. After each frame the terminal must show
// exactly the model's cells as its height shows them (on 24 rows without row
// 2), the panel's cells, their colours and the cursor, with the scroll region
// and the margins the encoder says it keeps, no scroll of the whole terminal
// and no sequence it does not know; nothing else may appear on a larger
// terminal; and no byte outside printable ASCII that a cell holds may reach
// the output, which carries only printable ASCII and the control bytes of its
// own sequences and motions. Clearing the terminal makes it whole again.
#include "app/app.h"
#include "byte_source.h"
#include "console/model/conio.h"
#include "console/model/screen.h"
#include "console/term/encoder.h"
#include "console/term/screen_view.h"
#include "report.h"
#include "tests/support/vt.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// One run: what the encoder knows of the terminal, the small terminal that
// plays its bytes, and the bytes sent.
struct run {
    term_state t;
    vt term;
    std::unique_ptr<term_block> panel{new term_block}; // the block beside or under the screen
    term_block *blocks[1] = {panel.get()};
    int count = 0; // whether the panel is shown
    std::unique_ptr<char[]> out{new char[rendermax + block_render_max]}; // the most it may append
    int frames = 0;
    std::string log; // the bytes sent so far, for the report of a fault

    // A terminal of width x height, with colours or without, showing the
    // panel where the display puts it when it has one: beside the screen on
    // a terminal of 120 columns and more, else on the row under it.
    run(int width, int height, bool colour, bool with_panel, bool margins) : term(width, height) {
        forget_terminal(t);
        t.width = width, t.lines = height;
        t.margins = term.has_margins = margins;
        t.height = height >= rows ? rows : short_form_rows;
        t.colour = colour;
        term_block &b = *panel;
        if (with_panel && width >= 120 && height >= rows)
            b.left = cols + 1, b.top = 0, b.width = std::min(width - cols - 1, block_cols),
            b.height = rows, count = 1;
        else if (with_panel && height > rows)
            b.left = 0, b.top = rows, b.width = std::min(width, block_cols), b.height = 1,
            count = 1;
        for (auto &r : b.want)
            for (cell &c : r) c = {' ', 14, 1};
        b.version = 1;
        forget_block(b);
    }

    // Writes n cells of the panel from (x, y) on, as its layout does.
    void panel_cells(int x, int y, int n, const cell &c) {
        term_block &b = *panel;
        for (int i = 0; i < n && x + i < b.width; i++) b.want[y % b.height][x + i] = c;
        b.version++;
    }

    // Reports a fault with every byte sent; ends the run.
    [[noreturn]] void fail(const std::string &what) {
        fault("fuzz_encoder",
              "frame " + std::to_string(frames) + " on " + std::to_string(term.w) + " x " +
                  std::to_string(term.h) + ": " + what,
              "bytes sent:\n" + shown(log));
    }

    // Reports a fault at the cell (x, y), 0-based.
    [[noreturn]] void fail(const std::string &what, int x, int y) {
        fail(what + " at " + std::to_string(x + 1) + "," + std::to_string(y + 1));
    }

    // Renders the model as the terminal's height shows it, plays the bytes
    // and compares.
    void frame() {
        frames++;
        const screen &v = screen_view(term.h);
        size_t n = render(t, v, blocks, count, out.get());
        if (n > rendermax + size_t(count) * block_render_max)
            fail("render appended more than it may");
        std::string bytes(out.get(), n);
        log += bytes;
        for (unsigned char b : bytes)
            if ((b < 32 || b > 126) && b != 0x1b && b != '\r' && b != '\n' && b != '\b')
                fail("the output holds the raw byte " + std::to_string(b));
        term.feed(bytes);
        if (!term.bad.empty()) fail("the terminal did not understand: " + term.bad);
        if (term.scrolled) fail("a wrap scrolled the terminal");
        for (int y = 0; y < t.height; y++)
            for (int x = 0; x < cols; x++) {
                const vt_cell &c = term.c[y][x];
                const cell &m = v.c[y][x];
                if (c.ch != glyph(m.ch))
                    fail(std::string("shows '") + c.ch + "' for '" + glyph(m.ch) + "'", x, y);
                if (c.bg != (t.colour ? sgr_background(m.bg) : -1)) fail("wrong background", x, y);
                if (c.ch != ' ' && c.fg != (t.colour ? sgr_text_colour(m.fg) : -1))
                    fail("wrong text colour", x, y);
            }
        const term_block &b = *panel;
        for (int y = 0; y < b.height * count; y++)
            for (int x = 0; x < b.width; x++) {
                const vt_cell &c = term.c[b.top + y][b.left + x];
                const cell &m = b.want[y][x];
                if (c.ch != glyph(m.ch))
                    fail(std::string("the panel shows '") + c.ch + "' for '" + glyph(m.ch) + "'",
                         b.left + x, b.top + y);
                if (c.bg != (t.colour ? sgr_background(m.bg) : -1))
                    fail("wrong background in the panel", b.left + x, b.top + y);
                if (c.ch != ' ' && c.fg != (t.colour ? sgr_text_colour(m.fg) : -1))
                    fail("wrong text colour in the panel", b.left + x, b.top + y);
            }
        if (term.x != v.x - 1 || term.y != v.y - 1) fail("the cursor is not the model's");
        if (!term.visible) fail("the cursor is hidden");
        if (term.top != t.region_top ||
            term.bottom != (t.region_bottom < 0 ? term.h - 1 : t.region_bottom))
            fail("the scroll region is not the one the encoder keeps");
        bool in_screen = t.margins && t.margins_set == 1;
        if (term.left != 0 || term.right != (in_screen ? cols : term.w) - 1)
            fail("the margins are not the ones the encoder keeps");
    }

    // Nothing has been written outside the screen and the panel, on a larger
    // terminal.
    void outside() {
        const term_block &b = *panel;
        for (int y = 0; y < term.h; y++)
            for (int x = y < t.height ? cols : 0; x < term.w; x++) {
                bool in_panel = count && x >= b.left && x < b.left + b.width && y >= b.top &&
                                y < b.top + b.height;
                if (!in_panel && (term.c[y][x].ch != ' ' || term.c[y][x].bg != -1))
                    fail("a cell outside the screen was written", x, y);
            }
    }

    // The terminal cleared to its own colours, as the display does when it
    // takes the terminal or after a resume.
    void clear_whole() {
        outside();
        char clear[clear_max];
        std::string bytes(clear, clear_terminal(t, clear));
        term.feed(bytes);
        log += bytes;
        if (term.top != 0 || term.bottom != term.h - 1 || term.left != 0 ||
            term.right != term.w - 1)
            fail("the clear leaves a scroll region or margins");
        forget_block(*panel);
    }
};

// Performs the console operation that the next bytes of the input describe:
// windows, colours, clearing, cursor moves, line deletion, line feeds, text
// of any bytes, the program's frame; cells of the panel; or presents a
// frame, or clears the terminal whole.
void operation(byte_source &in, run &r) {
    switch (in.byte() % 15) {
    case 0: window(1, in.pick(1, 25), 80, in.pick(1, 25)); break;
    case 1: window(in.pick(1, 80), in.pick(1, 25), in.pick(1, 80), in.pick(1, 25)); break;
    case 2: textcolor(in.pick(0, 15)); break;
    case 3: textbackground(in.pick(0, 7)); break;
    case 4: clrscr(); break;
    case 5: gotoxy(in.pick(1, 80), in.pick(1, 25)); break;
    case 6: delline(); break;
    case 7:
        for (int i = in.pick(1, 30); i > 0; i--) putch('\n');
        break;
    case 8:
        for (int i = in.pick(1, 64); i > 0 && in.more(); i--) putch(in.byte());
        break;
    case 9: {
        int ch = in.byte();
        for (int i = in.pick(1, 255) * 4; i > 0; i--) putch(ch);
        break;
    }
    case 10: fenster(); break;
    case 11: r.clear_whole(); break;
    case 12: {
        int x = in.pick(0, block_cols - 1), y = in.byte(), n = in.pick(1, 64);
        r.panel_cells(x, y, n,
                      {(unsigned char)in.byte(), (unsigned char)(in.byte() & 15),
                       (unsigned char)(in.byte() & 7)});
        break;
    }
    default: r.frame();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    byte_source in{data, data + size};
    int width = in.pick(80, 300), height = in.pick(short_form_rows, 60);
    int kind = in.byte();
    bool colour = kind % 8 != 7; // now and then as with NO_COLOR
    screen_init();
    run r(width, height, colour, kind & 16, kind & 32);
    r.term.lines_keep_column = kind & 8; // as some terminals do at IL and DL
    r.frame();
    while (in.more()) operation(in, r);
    r.frame();
    r.outside();
    return 0;
}
