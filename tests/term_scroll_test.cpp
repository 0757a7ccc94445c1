// Rows moved by the terminal's own scrolling, end to end: every screen of a
// conversion whose trace scrolls, one row and two rows at a time, in a real
// terminal emulator as text, and on the small terminal cell by cell.
#include "console/term/encoder.h"
#include "harness.h"
#include "pty.h"
#include "tmux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 37 operands: the tape grows past column 80, so late trace lines take two
// rows and the trace scrolls by two.
const std::string line =
    "a*(b+c*(d-e/(f+g)))^h-(i%j+k*(l-m))/n+o^(p-q)^r*s+(t-u*v)%w-x/(y+z)+0*1-2^3*4";

// The screens the program prints at its key waits when its output is not a
// terminal, each as 25 rows with trailing blanks removed.
std::vector<std::string> plain_screens(const std::string &line) {
    std::string out = sh("printf '%s\\n' " + quote(line) + " | " + IPN_PATH);
    std::vector<std::string> screens;
    for (size_t at = 0, end; (end = out.find("\f\n", at)) != std::string::npos; at = end + 2)
        screens.push_back(out.substr(at, end - at));
    return screens;
}

// The pane's text as the plain output writes a screen.
std::string pane_text(const std::string &pane) {
    std::string s;
    size_t at = 0;
    for (int y = 0; y < 25; y++) {
        size_t end = pane.find('\n', at);
        std::string r = pane.substr(at, end == std::string::npos ? std::string::npos : end - at);
        s += r.erase(r.find_last_not_of(' ') + 1) + "\n";
        at = end == std::string::npos ? pane.size() : end + 1;
    }
    return s;
}

TEST(terminalscroll, EveryScreenOfAScrollingTraceIsExactInATerminalEmulator) {
    std::vector<std::string> screens = plain_screens(line);
    ASSERT_GT(screens.size(), 100u);
    tmux t{80, 25};
    ASSERT_TRUE(t.shows("sh>"));
    t.start();
    ASSERT_TRUE(t.shows("Enter input string:"));
    t.type(line);
    t.key("Enter");
    for (size_t i = 0; i < screens.size(); i++) {
        std::string last;
        bool same = t.until([&](const std::string &pane) {
            last = pane_text(pane);
            return last == screens[i];
        });
        ASSERT_TRUE(same) << "screen " << i << ", expected:\n" << screens[i] << "shown:\n" << last;
        if (i + 1 < screens.size()) t.type(" ");
    }
    // The rows that came in at the bottom of the trace are on its background.
    EXPECT_NE(t.colours(23).find("41m"), std::string::npos) << t.colours(23);
}

// The small terminal shows the model: every glyph, background and text
// colour, and the cursor.
std::string difference(const vt &term, const screen &s) {
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++) {
            const cell &m = s.c[y][x];
            const vtcell &v = term.c[y][x];
            bool fg = v.ch == ' ' || v.fg == sgr_text_colour(m.fg);
            if (v.ch != glyph(m.ch) || v.bg != sgr_background(m.bg) || !fg)
                return "cell " + std::to_string(x + 1) + "," + std::to_string(y + 1);
        }
    if (term.x != s.x - 1 || term.y != s.y - 1) return "cursor";
    return "";
}

TEST(terminalscroll, EveryScreenOfAScrollingTraceIsExactCellByCell) {
    std::vector<screen> screens = runipn(line + "\n");
    ASSERT_GT(screens.size(), 100u);
    ptyrun p;
    ASSERT_TRUE(p.rowis(3, "Enter input string:"));
    p.send(line + "\r");
    for (size_t i = 0; i < screens.size(); i++) {
        ASSERT_TRUE(p.until([&] { return difference(p.screen, screens[i]).empty(); }))
            << "screen " << i << ": " << difference(p.screen, screens[i]);
        ASSERT_EQ(p.screen.bad, "");
        if (i + 1 < screens.size()) p.send(" ");
    }
}

} // namespace
