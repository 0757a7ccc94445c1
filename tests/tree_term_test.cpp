// The expression tree in a real terminal emulator, at 80 x 24 (the screen
// without its row 2) and 130 x 30 (the panel beside it), for a short
// expression drawn top-down and one of 77 characters drawn sideways: the
// heading, the drawing and the three notations in the trace window, the
// panel naming them where it stands beside.
#include "engine/tree.h"
#include "tests/support/main_loop.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The pane row that shows screen row y: row 2 is left out on 24 rows.
int pane_row(int y, int height) { return height < 25 && y >= 3 ? y - 1 : y; }

// The screen's 80 columns of a pane row, trailing blanks removed.
std::string screen_part(const std::string &row) {
    std::string r = row.substr(0, 80);
    return r.erase(r.find_last_not_of(' ') + 1);
}

// The line's tree as the program draws it and the waits before it with
// --evaluate, from a run in this process; its first drawn row.
struct expected_tree {
    size_t waits;
    std::string heading_end, first_row, polish;
};

expected_tree expect(const std::string &line) {
    panel_run r = run_with_panel(line + "\n", {}, {.evaluate = true});
    expected_tree e;
    e.waits = r.screens.size() - 1; // the last wait is the tree's
    e.polish = r.panels.back().tree;
    static char d[tree_drawing_max];
    tree_box box = tree_top_down_box(tree_count - 1);
    if (box.height <= 13) {
        draw_tree_top_down(tree_count - 1, d, sizeof d);
        e.heading_end = "top-down";
    } else {
        draw_tree_sideways(tree_count - 1, 79, d, sizeof d);
        e.heading_end =
            "of " + std::to_string(tree_sideways_box(tree_count - 1, 79).height) + ": Up, Down";
    }
    e.first_row = std::string(d, strchr(d, '\n'));
    return e;
}

TEST(tree_term, TheTreeAfterTheEvaluation) {
    std::string long_one;
    for (int i = 0; i < 39; i++) {
        long_one += char('a' + i % 26);
        if (i < 38) long_one += "+-*/"[i % 4];
    }
    for (const std::string &line : {std::string("(a+b)*c-d/e"), long_one}) {
        expected_tree e = expect(line);
        for (auto size : {std::pair{80, 24}, std::pair{130, 30}}) {
            // Plain names, which a lambda can take by reference.
            const int w = size.first, h = size.second;
            tmux t{w, h};
            ASSERT_TRUE(t.start_program(" --evaluate"));
            ASSERT_TRUE(t.enter_line(line));
            t.type(std::string(e.waits, ' '));
            auto row = [&](int y) { return screen_part(t.row(pane_row(y, h))); };
            ASSERT_TRUE(t.until([&](const std::string &) {
                return row(6).rfind("Expression tree", 0) == 0;
            })) << t.screen();
            std::string heading = row(6);
            EXPECT_EQ(heading.substr(heading.size() - e.heading_end.size()), e.heading_end)
                << line << " at " << w << " x " << h;
            EXPECT_EQ(row(7), e.first_row) << t.screen();
            EXPECT_NE(t.screen().find("Polish notation:             " + e.polish.substr(0, 50)),
                      std::string::npos)
                << t.screen();
            if (w > 80) {
                EXPECT_NE(t.screen().find("The expression tree"), std::string::npos)
                    << "the panel beside: " << t.screen();
            }
            t.type(" ");
            ASSERT_TRUE(t.until([&](const std::string &) {
                return row(3) == "Enter input string:";
            })) << t.screen();
            ASSERT_TRUE(t.quit_by_ctrl_d());
        }
    }
}

// In practice with --tree, after the score the Polish notation is typed
// at its prompt in the trace window, through the line editor, and the tree
// then says how it went.
TEST(tree_term, PracticeTypesThePolishNotation) {
    tmux t{80, 24};
    ASSERT_TRUE(t.start_program(" --practice --tree"));
    ASSERT_TRUE(t.enter_line("2*3-4"));
    // The conversion's 7 answers, e, the evaluation's 5, the score.
    t.type(std::string(7, ' ') + "e" + std::string(6, ' '));
    ASSERT_TRUE(t.shows("Polish notation: ")) << t.screen();
    EXPECT_EQ(screen_part(t.row(pane_row(6, 24))), "Polish notation");
    EXPECT_EQ(t.screen().find("Any key"), std::string::npos) << "no key goes on here";
    t.type(" -*2x"); // a leading blank, which does not count: tmux takes "-" for an option
    t.key("BSpace");
    t.type("34");
    t.key("Enter");
    ASSERT_TRUE(t.shows("Your Polish notation -*234 is right.")) << t.screen();
    EXPECT_EQ(screen_part(t.row(pane_row(6, 24))).rfind("Expression tree", 0), 0u);
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

} // namespace
