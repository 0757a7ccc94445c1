// The frames of a conversion whose trace scrolls, as the terminal display
// shows them on a terminal of a given size: the screen (without row 2 on 24
// rows) and the teaching panel where the display places it, computed by
// running the program in this process; and how the small terminal of vt.h
// differs from one of them.
#pragma once

#include "app/app.h"
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/model/panel.h"
#include "console/model/screen.h"
#include "console/term/encoder.h"
#include "console/term/panel_layout.h"
#include "console/term/screen_view.h"
#include "vt.h"

#include <memory>
#include <string>
#include <vector>

// 37 operands: the tape grows past column 80, so late trace lines take two
// rows and the trace scrolls by two.
inline const std::string scrolling_line =
    "a*(b+c*(d-e/(f+g)))^h-(i%j+k*(l-m))/n+o^(p-q)^r*s+(t-u*v)%w-x/(y+z)+0*1-2^3*4";

// Where the display puts the panel on a terminal of w x h: beside the screen
// from 120 columns and 25 rows on, else on row 26 when there is one.
enum class panel_place { none, beside, under };

inline panel_place place_of(int w, int h, bool panel_on) {
    if (!panel_on) return panel_place::none;
    if (w >= 120 && h >= rows) return panel_place::beside;
    return h > rows ? panel_place::under : panel_place::none;
}

// What the terminal shows at one key wait.
struct trace_frame {
    screen view;                          // the screen as the terminal's height shows it
    std::vector<std::vector<cell>> panel; // the panel's rows; none without a panel
};

// A terminal of w x h and what it shows of the panel.
struct frame_terminal {
    int w, h;
    panel_place where;
    std::unique_ptr<term_block> block{new term_block};

    frame_terminal(int width, int height, bool panel_on)
        : w(width), h(height), where(place_of(width, height, panel_on)) {
        term_block &b = *block;
        if (where == panel_place::beside)
            b.left = cols + 1, b.top = 0, b.width = std::min(w - cols - 1, block_cols),
            b.height = rows;
        else
            b.left = 0, b.top = rows, b.width = std::min(w, block_cols), b.height = 1;
    }
};

inline frame_terminal *&frames_terminal() {
    static frame_terminal *t = nullptr;
    return t;
}
inline std::vector<trace_frame> &frames_recorded() {
    static std::vector<trace_frame> f;
    return f;
}

inline int record_frame() {
    frame_terminal &t = *frames_terminal();
    trace_frame f;
    f.view = screen_view(t.h);
    if (t.where != panel_place::none) {
        term_block &b = *t.block;
        if (t.where == panel_place::beside)
            lay_out_panel(panel, b);
        else
            lay_out_step_rows(panel, b);
        for (int y = 0; y < b.height; y++) f.panel.emplace_back(b.want[y], b.want[y] + b.width);
    }
    frames_recorded().push_back(f);
    return ' ';
}

inline bool frame_panel_room() { return frames_terminal()->where != panel_place::none; }

inline const display frame_recorder = {record_frame, file_line, [] {}, frame_panel_room, [] {}};

// The frames at every key wait while the program reads `input`, on a
// terminal of w x h, with the panel unless panel_on is false.
inline std::vector<trace_frame> frames_for(const std::string &input, int w, int h,
                                           bool panel_on = true) {
    frame_terminal t(w, h, panel_on);
    frames_terminal() = &t;
    frames_recorded().clear();
    screen_init();
    use_expression_line_rules();
    read_from_memory(input.data(), input.size());
    if (t.where != panel_place::none) teach_open(panel_keys::terminal);
    active_display = &frame_recorder;
    ipn();
    frames_terminal() = nullptr;
    return frames_recorded();
}

// How the small terminal differs from the frame: the first cell whose glyph
// or colours differ, on the screen, in the panel or outside both (where the
// terminal's own blanks must stay), or the cursor; "" when it shows the frame.
inline std::string difference(const vt &term, const trace_frame &f, panel_place where) {
    int height = term.h >= rows ? rows : short_form_rows;
    int pl = 0, pt = 0, pw = 0, ph = 0;
    if (where == panel_place::beside) pl = cols + 1, pw = std::min(term.w - cols - 1, block_cols);
    if (where == panel_place::under) pt = rows, pw = std::min(term.w, block_cols);
    if (where != panel_place::none) ph = int(f.panel.size());
    for (int y = 0; y < term.h; y++)
        for (int x = 0; x < term.w; x++) {
            const vtcell &v = term.c[y][x];
            const cell *m = nullptr;
            if (y < height && x < cols) m = &f.view.c[y][x];
            if (x >= pl && x < pl + pw && y >= pt && y < pt + ph) m = &f.panel[y - pt][x - pl];
            std::string at = " at " + std::to_string(x + 1) + "," + std::to_string(y + 1);
            if (!m) {
                if (v.ch != ' ' || v.bg != -1)
                    return "a cell outside the screen and the panel" + at;
                continue;
            }
            if (v.ch != glyph(m->ch))
                return std::string("'") + v.ch + "' for '" + glyph(m->ch) + "'" + at;
            if (v.bg != sgr_background(m->bg)) return "the background" + at;
            if (v.ch != ' ' && v.fg != sgr_text_colour(m->fg)) return "the text colour" + at;
        }
    if (term.x != f.view.x - 1 || term.y != f.view.y - 1) return "the cursor";
    return "";
}

// The terminal's scroll region and margins are the whole of it.
inline bool whole(const vt &term) {
    return term.top == 0 && term.bottom == term.h - 1 && term.left == 0 && term.right == term.w - 1;
}
