// Rows moved by the terminal's own scrolling, end to end: every screen of a
// conversion whose trace scrolls, one row and two rows at a time, with the
// panel beside the screen, under it and without, on 80 x 24, 80 x 25 and
// wider terminals, in a real terminal emulator as text and on the small
// terminal cell by cell. While the trace runs its window is the terminal's
// scroll region; after the end the whole terminal is again.
#include "tests/support/pty.h"
#include "tests/support/scroll_frames.h"
#include "tests/support/text.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct size_case {
    const char *name;
    int w, h;
    bool panel; // the panel where the size has room for it; else --no-panel
};

std::string case_name(const ::testing::TestParamInfo<size_case> &info) { return info.param.name; }
void PrintTo(const size_case &c, std::ostream *os) { *os << c.name; }

// The trace window as the terminal's rows, 0-based: screen rows 7 to 23, a
// row higher on 24 rows.
std::pair<int, int> trace_window(int h) { return h >= rows ? std::pair{6, 22} : std::pair{5, 21}; }

// The row shows the prompt in the screen's columns.
bool prompt_in(std::string row) {
    return without_trailing_blanks(row.substr(0, std::min(row.size(), size_t(cols)))) == "Enter input string:";
}

struct in_emulator : ::testing::TestWithParam<size_case> {};

TEST_P(in_emulator, EveryScreenOfAScrollingTraceIsExact) {
    const size_case &c = GetParam();
    std::vector<trace_frame> frames = frames_for(scrolling_line + "\n", c.w, c.h, c.panel);
    ASSERT_GT(frames.size(), 100u);
    panel_place where = place_of(c.w, c.h, c.panel);
    tmux t{c.w, c.h};
    ASSERT_TRUE(t.shows("sh>"));
    t.start(c.panel ? "" : " --no-panel");
    ASSERT_TRUE(t.shows("Enter input string:"));
    t.type(scrolling_line);
    t.key("Enter");
    for (size_t i = 0; i < frames.size(); i++) {
        std::string want = frame_text(frames[i], c.w, c.h, where), last;
        bool same = t.until([&](const std::string &pane) {
            last = first_rows(pane, c.h);
            return last == want;
        });
        ASSERT_TRUE(same) << "screen " << i << ", expected:\n" << want << "shown:\n" << last;
        if (i + 1 < frames.size()) t.type(" ");
    }
    // The rows that came in at the bottom of the trace are on its background.
    int last_trace_row = trace_window(c.h).second + 1;
    EXPECT_NE(t.colours(last_trace_row).find("41m"), std::string::npos)
        << t.colours(last_trace_row);
    // Beside the panel, rows that move across the whole width move the
    // panel's too: drawing may pay more there than keeping the region.
    auto [top, bottom] = trace_window(c.h);
    if (where != panel_place::beside) {
        EXPECT_EQ(t.scroll_region(), std::to_string(top) + " " + std::to_string(bottom) + "\n")
            << "the trace window is the scroll region";
    }
    t.type(" ");
    ASSERT_TRUE(
        t.until([&](const std::string &) { return prompt_in(t.row(c.h >= rows ? 3 : 2)); }));
    t.key("C-d");
    ASSERT_TRUE(t.shows("rc=0"));
    EXPECT_EQ(t.scroll_region(), "0 " + std::to_string(c.h - 1) + "\n");
    EXPECT_TRUE(t.modes_kept());
}

INSTANTIATE_TEST_SUITE_P(sizes, in_emulator,
                         ::testing::Values(size_case{"s80x25", 80, 25, true},
                                           size_case{"s80x24", 80, 24, true},
                                           size_case{"s80x26_panel_under", 80, 26, true},
                                           size_case{"s130x30_panel_beside", 130, 30, true}),
                         case_name);

struct cell_by_cell : ::testing::TestWithParam<size_case> {};

TEST_P(cell_by_cell, EveryScreenOfAScrollingTraceIsExact) {
    const size_case &c = GetParam();
    std::vector<trace_frame> frames = frames_for(scrolling_line + "\n", c.w, c.h, c.panel);
    ASSERT_GT(frames.size(), 100u);
    panel_place where = place_of(c.w, c.h, c.panel);
    pty_setup setup;
    setup.width = (unsigned short)c.w, setup.height = (unsigned short)c.h;
    if (!c.panel) setup.args = {"--no-panel"};
    pty_program p(setup);
    p.screen = vt(c.w, c.h);
    p.screen.has_margins = false; // as most terminals, tmux among them
    int prompt_row = c.h >= rows ? 3 : 2;
    ASSERT_TRUE(p.until([&] { return prompt_in(p.screen.row(prompt_row)); }));
    p.send(scrolling_line + "\r");
    bool region_kept = false; // the trace window has been the scroll region
    for (size_t i = 0; i < frames.size(); i++) {
        ASSERT_TRUE(p.until([&] { return frame_difference(p.screen, frames[i], where).empty(); }))
            << "screen " << i << ": " << frame_difference(p.screen, frames[i], where);
        ASSERT_EQ(p.screen.bad, "");
        ASSERT_FALSE(p.screen.scrolled);
        region_kept |= std::pair{p.screen.top, p.screen.bottom} == trace_window(c.h);
        if (i + 1 < frames.size()) p.send(" ");
    }
    if (where != panel_place::beside) { EXPECT_TRUE(region_kept); }
    p.send(" ");
    ASSERT_TRUE(p.until([&] { return prompt_in(p.screen.row(prompt_row)); }));
    p.send("\x04");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_TRUE(whole(p.screen));
    EXPECT_EQ(p.screen.bad, "");
}

INSTANTIATE_TEST_SUITE_P(sizes, cell_by_cell,
                         ::testing::Values(size_case{"s80x25", 80, 25, true},
                                           size_case{"s80x24", 80, 24, true},
                                           size_case{"s80x26_panel_under", 80, 26, true},
                                           size_case{"s100x25", 100, 25, true},
                                           size_case{"s120x25_panel_beside", 120, 25, true},
                                           size_case{"s130x30_panel_beside", 130, 30, true},
                                           size_case{"s130x30_no_panel", 130, 30, false}),
                         case_name);

} // namespace
