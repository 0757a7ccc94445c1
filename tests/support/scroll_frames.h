// The frames of a conversion whose trace scrolls, as the terminal display
// shows them on a terminal of a given size: the screen (without row 2 on 24
// rows) and the teaching panel where the display places it, computed by
// running the program in this process; and how the small terminal differs
// from one of them.
#pragma once

#include "console/model/screen.h"
#include "tests/support/vt.h"

#include <string>
#include <vector>

// 37 operands: the tape grows past column 80, so late trace lines take two
// rows and the trace scrolls by two.
extern const std::string scrolling_line;

// Where the display puts the panel on a terminal of w x h: beside the screen
// from 120 columns and 25 rows on, else on row 26 when there is one.
enum class panel_place { none, beside, under };

panel_place place_of(int w, int h, bool panel_on);

// What the terminal shows at one key wait.
struct trace_frame {
    screen view;                          // the screen as the terminal's height shows it
    std::vector<std::vector<cell>> panel; // the panel's rows; none without a panel
};

// The frames at every key wait while the program reads input, on a
// terminal of w x h, with the panel unless panel_on is false.
std::vector<trace_frame> frames_for(const std::string &input, int w, int h, bool panel_on = true);

// The frame as the rows of a pane of w x h would show its text, trailing
// blanks removed, each with its line end.
std::string frame_text(const trace_frame &f, int w, int h, panel_place where);

// How the small terminal differs from the frame: the first cell whose glyph
// or colours differ, on the screen, in the panel or outside both (where the
// terminal's own blanks must stay), or the cursor; "" when it shows the frame.
std::string frame_difference(const vt &term, const trace_frame &f, panel_place where);

// The terminal's scroll region and margins are the whole of it.
bool whole(const vt &term);
