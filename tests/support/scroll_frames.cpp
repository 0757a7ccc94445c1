/*
 * Runs the main loop against a display that works out, at each key wait, what a terminal of a
 * given size would show, and compares such a frame with the small terminal. frames_for points
 * current_terminal at a terminal of its own and calls ipn(); record_frame then combines the global
 * screen and panel for that size and appends the result to recorded. A frame does not carry its
 * panel's place, so frame_text and frame_difference need the one place_of gives for the same size.
 */
#include "tests/support/scroll_frames.h"

#include "app/app.h"
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/model/panel.h"
#include "console/term/encoder.h"
#include "console/term/panel_layout.h"
#include "console/term/screen_view.h"
#include "tests/support/terminal_check.h"
#include "tests/support/text.h"

#include <algorithm>
#include <memory>

const std::string scrolling_line =
    "a*(b+c*(d-e/(f+g)))^h-(i%j+k*(l-m))/n+o^(p-q)^r*s+(t-u*v)%w-x/(y+z)+0*1-2^3*4";

panel_place place_of(int w, int h, bool panel_on) {
    if (!panel_on) return panel_place::none;
    // 130 x 24 fails this test for its height and has no row to spare below, so it gets no panel;
    // 100 x 30 gets it under the screen.
    if (w >= 120 && h >= rows) return panel_place::beside;
    return h > rows ? panel_place::under : panel_place::none;
}

namespace {

// A terminal of w x h and what it shows of the panel.
struct frame_terminal {
    int w, h;
    panel_place where;
    std::unique_ptr<term_block> block{new term_block};

    frame_terminal(int width, int height, bool panel_on)
        : w(width), h(height), where(place_of(width, height, panel_on)) {
        term_block &b = *block;
        // Offsets count from 0. Beside the screen, column cols stays blank and the panel starts
        // one further, which leaves it at most 39 of 120 columns. The else branch also serves a
        // terminal without a panel, whose block is never laid out.
        if (where == panel_place::beside)
            b.left = cols + 1, b.top = 0, b.width = std::min(w - cols - 1, block_cols),
            b.height = std::min(h, block_rows);
        else
            b.left = 0, b.top = rows, b.width = std::min(w, block_cols), b.height = 1;
    }
};

frame_terminal *current_terminal = nullptr;
std::vector<trace_frame> recorded;

int record_frame(const key_wait &) {
    frame_terminal &t = *current_terminal;
    trace_frame f;
    // The model with what the panel puts on the screen's own rows, as the
    // terminal display shows it.
    const screen &shown =
        panel.version == 0 ? scr : panel_on_screen(panel, scr, t.where != panel_place::none);
    f.view = screen_view(shown, t.h);
    if (t.where != panel_place::none) {
        term_block &b = *t.block;
        if (t.where == panel_place::beside)
            lay_out_panel(panel, b);
        else
            lay_out_step_rows(panel, b);
        // The rows are copied because the next key wait lays out into the same block.
        for (int y = 0; y < b.height; y++) f.panel.emplace_back(b.want[y], b.want[y] + b.width);
    }
    recorded.push_back(f);
    return ' ';
}

bool frame_panel_room() { return current_terminal->where != panel_place::none; }

bool frame_panel_beside() { return current_terminal->where == panel_place::beside; }

const display frame_recorder = {record_frame,     file_line, [] {},
                                frame_panel_room, [] {},     frame_panel_beside};

} // namespace

std::vector<trace_frame> frames_for(const std::string &input, int w, int h, bool panel_on) {
    frame_terminal t(w, h, panel_on);
    current_terminal = &t;
    recorded.clear();
    screen_init();
    use_expression_line_rules();
    read_from_memory(input.data(), input.size());
    if (t.where != panel_place::none) teach_open(panel_keys::terminal);
    active_display = &frame_recorder;
    ipn();
    // t ends with this call, and the display's callbacks follow the pointer unchecked, so they may
    // run only while it is set.
    current_terminal = nullptr;
    return recorded;
}

std::string frame_text(const trace_frame &f, int w, int h, panel_place where) {
    int height = h >= rows ? rows : short_form_rows;
    std::string s;
    for (int y = 0; y < h; y++) {
        std::string r(size_t(w), ' ');
        // Cells are written by index into a row of w characters, so w must be at least cols, and
        // the width the frame was made for when it has a panel.
        for (int x = 0; x < cols && y < height; x++) r[size_t(x)] = glyph(f.view.c[y][x].ch);
        for (size_t py = 0; py < f.panel.size(); py++) {
            int left = where == panel_place::beside ? cols + 1 : 0;
            int top = where == panel_place::beside ? 0 : rows;
            if (y != top + int(py)) continue;
            for (size_t x = 0; x < f.panel[py].size(); x++)
                r[size_t(left) + x] = glyph(f.panel[py][x].ch);
        }
        s += without_trailing_blanks(r) + "\n";
    }
    return s;
}

std::string frame_difference(const vt &term, const trace_frame &f, panel_place where) {
    int height = term.h >= rows ? rows : short_form_rows;
    int pl = 0, pt = 0, pw = 0, ph = 0;
    // Worked out as in frame_terminal, so term needs the size the frame was made for; without a
    // panel pw and ph stay 0 and no cell counts as the panel's.
    if (where == panel_place::beside) pl = cols + 1, pw = std::min(term.w - cols - 1, block_cols);
    if (where == panel_place::under) pt = rows, pw = std::min(term.w, block_cols);
    if (where != panel_place::none) ph = int(f.panel.size());
    for (int y = 0; y < term.h; y++)
        for (int x = 0; x < term.w; x++) {
            const vt_cell &v = term.c[y][x];
            const cell *m = nullptr;
            if (y < height && x < cols) m = &f.view.c[y][x];
            if (x >= pl && x < pl + pw && y >= pt && y < pt + ph) m = &f.panel[y - pt][x - pl];
            std::string at = " at " + std::to_string(x + 1) + "," + std::to_string(y + 1);
            if (!m) {
                // The text colour is not compared, since a blank shows none.
                if (v.ch != ' ' || v.bg != -1)
                    return "a cell outside the screen and the panel" + at;
                continue;
            }
            std::string d = cell_difference(v, *m);
            if (!d.empty()) return d + at;
        }
    // The model counts the cursor from 1 and the terminal from 0.
    if (term.x != f.view.x - 1 || term.y != f.view.y - 1) return "the cursor";
    return "";
}

// Bounds are inclusive and count from 0: 80 x 25 needs rows 0 to 24 and columns 0 to 79.
bool whole(const vt &term) {
    return term.top == 0 && term.bottom == term.h - 1 && term.left == 0 && term.right == term.w - 1;
}
