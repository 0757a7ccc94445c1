// Rows moved by the terminal's own scrolling, end to end: every screen of a
// conversion whose trace scrolls, one row and two rows at a time, in a real
// terminal emulator as text, and on the small terminal cell by cell.
#include "console/model/screen.h"
#include "tests/support/main_loop.h"
#include "tests/support/program.h"
#include "tests/support/pty.h"
#include "tests/support/terminal_check.h"
#include "tests/support/text.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 37 operands: the tape grows past column 80, so late trace lines take two
// rows and the trace scrolls by two.
const std::string line =
    "a*(b+c*(d-e/(f+g)))^h-(i%j+k*(l-m))/n+o^(p-q)^r*s+(t-u*v)%w-x/(y+z)+0*1-2^3*4";

// The pane's first 25 rows as the plain output writes a screen.
std::vector<std::string> plain_rows(const std::string &pane) {
    std::vector<std::string> rows = lines_of(pane);
    rows.resize(25);
    for (std::string &row : rows) row = without_trailing_blanks(row);
    return rows;
}

TEST(terminalscroll, EveryScreenOfAScrollingTraceIsExactInATerminalEmulator) {
    std::vector<std::vector<std::string>> screens = plain_screens(line + "\n");
    ASSERT_GT(screens.size(), 100u);
    tmux t{80, 25};
    ASSERT_TRUE(t.shows("sh>"));
    t.start();
    ASSERT_TRUE(t.shows("Enter input string:"));
    t.type(line);
    t.key("Enter");
    for (size_t i = 0; i < screens.size(); i++) {
        std::vector<std::string> last;
        bool same = t.until([&](const std::string &pane) {
            last = plain_rows(pane);
            return last == screens[i];
        });
        ASSERT_TRUE(same) << "screen " << i << ", expected:\n"
                          << joined_lines(screens[i]) << "shown:\n"
                          << joined_lines(last);
        if (i + 1 < screens.size()) t.type(" ");
    }
    // The rows that came in at the bottom of the trace are on its background.
    EXPECT_NE(t.colours(23).find("41m"), std::string::npos) << t.colours(23);
}

// The small terminal shows the model: every glyph, background and text
// colour, and the cursor.
std::string difference(const vt &term, const screen &s) {
    for (int y = 1; y <= rows; y++) {
        std::string d = row_difference(term, y, s, y);
        if (!d.empty()) return "row " + std::to_string(y) + ", " + d;
    }
    if (term.x != s.x - 1 || term.y != s.y - 1) return "cursor";
    return "";
}

TEST(terminalscroll, EveryScreenOfAScrollingTraceIsExactCellByCell) {
    std::vector<screen> screens = run_main_loop(line + "\n");
    ASSERT_GT(screens.size(), 100u);
    pty_program p;
    ASSERT_TRUE(p.row_is(3, "Enter input string:"));
    p.send(line + "\r");
    for (size_t i = 0; i < screens.size(); i++) {
        ASSERT_TRUE(p.until([&] { return difference(p.screen, screens[i]).empty(); }))
            << "screen " << i << ": " << difference(p.screen, screens[i]);
        ASSERT_EQ(p.screen.bad, "");
        if (i + 1 < screens.size()) p.send(" ");
    }
}

} // namespace
