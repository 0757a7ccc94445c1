// The evaluation in a real terminal emulator: on 80 x 25 and 80 x 24 in the
// trace window under its own headings, the summary kept; with room beside
// the screen in the panel, the screen the summary's. The key e at the
// summary starts it and no other key does; Left, ?, practice, --evaluate
// and --play.
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The pane row that shows screen row y: row 2 is left out on 24 rows.
int pane_row(int y, int height) { return height < 25 && y >= 3 ? y - 1 : y; }

const std::string expression = "2*3-4";
constexpr int conversion_waits = 7;
const std::string heading = "Value stack                             Evaluation step ";

// What a pane row shows right of the screen, from column 82.
std::string right_of(const std::string &row) { return row.size() > 81 ? row.substr(81) : ""; }

// Types the expression and goes through its conversion to the summary.
void to_summary(tmux &t, int height) {
    ASSERT_TRUE(t.enter_line(expression));
    for (int i = 1; i < conversion_waits; i++) {
        // Action i's trace line stands on screen row 7 + i.
        ASSERT_TRUE(t.until([&](const std::string &) {
            return !t.row(pane_row(7 + i, height)).empty();
        })) << t.screen();
        t.type(" ");
    }
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(pane_row(7 + conversion_waits, height)) != "";
    })) << t.screen();
    t.type(" ");
    std::string notation = "   notation ipn:23*4-";
    notation += std::string(71 - notation.size(), ' ') + "Any key";
    // The screen's 80 columns, whatever the panel shows beside them.
    ASSERT_TRUE(t.until([&](const std::string &) {
        std::string r = t.row(pane_row(25, height)).substr(0, 80);
        return r.erase(r.find_last_not_of(' ') + 1) == notation;
    })) << t.screen();
}

TEST(evaluation_term, InTheTraceWindow) {
    for (int height : {25, 24}) {
        tmux t{80, height};
        ASSERT_TRUE(t.start_program());
        auto row = [&](int y) { return t.row(pane_row(y, height)); };
        // Any other key at the summary goes on to the next line.
        to_summary(t, height);
        const std::string trace_row = row(14);
        t.type("x");
        ASSERT_TRUE(t.row_is(pane_row(3, height), "Enter input string:")) << t.screen();
        EXPECT_EQ(row(6), "");
        to_summary(t, height);
        t.type("e");
        ASSERT_TRUE(t.row_is(pane_row(6, height), heading + "1 of 5")) << t.screen();
        EXPECT_EQ(row(7), "2");
        EXPECT_EQ(row(8), "");
        EXPECT_EQ(row(24), "   input string:2*3-4#") << "the summary stays";
        t.type("  ");
        ASSERT_TRUE(t.row_is(pane_row(6, height), heading + "3 of 5")) << t.screen();
        EXPECT_EQ(row(7), "(2*3) = 6");
        // The symbol read, *, marked on the summary's tape in red.
        EXPECT_NE(t.colours(pane_row(25, height)).find("41m*"), std::string::npos)
            << t.colours(pane_row(25, height));
        t.key("Left");
        ASSERT_TRUE(t.row_is(pane_row(6, height), heading + "2 of 5")) << t.screen();
        EXPECT_EQ(row(7), "2");
        EXPECT_EQ(row(8), "3");
        t.type("?");
        ASSERT_TRUE(
            t.row_is(pane_row(23, height), "Evaluation step 2 of 5: 3 is pushed: its value is 3."))
            << t.screen();
        t.type("?");
        ASSERT_TRUE(t.row_is(pane_row(23, height), "")) << t.screen();
        t.type("   ");
        ASSERT_TRUE(t.row_is(pane_row(6, height), heading + "5 of 5")) << t.screen();
        EXPECT_EQ(row(7), "((2*3)-4) = 2");
        // After the last step the tree, then the next line; Left at the
        // first step goes back to the summary and its trace.
        t.type("e");
        ASSERT_TRUE(t.until([&](const std::string &) {
            return row(6).rfind("Expression tree", 0) == 0;
        })) << t.screen();
        t.type("e");
        ASSERT_TRUE(t.row_is(pane_row(3, height), "Enter input string:")) << t.screen();
        to_summary(t, height);
        t.type("e");
        ASSERT_TRUE(t.row_is(pane_row(6, height), heading + "1 of 5")) << t.screen();
        t.key("Left");
        ASSERT_TRUE(t.row_is(pane_row(14, height), trace_row)) << t.screen();
        EXPECT_EQ(row(6).rfind("Stack", 0), 0u);
        ASSERT_TRUE(t.quit_by_ctrl_c());
    }
}

// With room beside the screen the value stack stands in the panel, and the
// screen shows the summary and the trace as they were.
TEST(evaluation_term, BesideTheScreenInThePanel) {
    tmux t{120, 30};
    ASSERT_TRUE(t.start_program());
    to_summary(t, 30);
    auto left_of = [&](int y) {
        std::string r = t.row(y).substr(0, 80);
        return r.erase(r.find_last_not_of(' ') + 1);
    };
    std::string before[26];
    for (int y = 1; y <= 25; y++) before[y] = left_of(y);
    t.type("e");
    t.type(" ");
    ASSERT_TRUE(t.until([&](const std::string &) { return right_of(t.row(3)) == "3"; }))
        << t.screen();
    EXPECT_EQ(right_of(t.row(1)), "Value stack");
    EXPECT_EQ(right_of(t.row(2)), "2");
    EXPECT_NE(t.screen().find("Evaluation step 2 of 5: 3 is pushed:"), std::string::npos)
        << t.screen();
    for (int y = 1; y <= 25; y++) EXPECT_EQ(left_of(y), before[y]) << "row " << y;
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

// A resize during the evaluation draws its wait again where the panel now
// stands: beside the screen, the screen the summary's; back on 80 x 25, the
// trace window the value stack's.
TEST(evaluation_term, ResizingMovesTheValueStack) {
    tmux t{80, 25};
    ASSERT_TRUE(t.start_program());
    to_summary(t, 25);
    t.type("e ");
    ASSERT_TRUE(t.row_is(6, heading + "2 of 5")) << t.screen();
    t.resize(130, 30);
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(6).rfind("Stack                                   Output tape", 0) == 0 &&
               right_of(t.row(1)) == "Value stack" && right_of(t.row(3)) == "3";
    })) << t.screen();
    EXPECT_EQ(t.row(7).substr(0, 80).find_first_not_of(' '), std::string::npos);
    t.resize(80, 25);
    ASSERT_TRUE(t.row_is(6, heading + "2 of 5")) << t.screen();
    EXPECT_EQ(t.row(8), "3");
    t.type(" ");
    ASSERT_TRUE(t.row_is(7, "(2*3) = 6")) << t.screen();
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

// Practice on 80 x 25: p and c predicted, a wrong one said why on the
// trace window's foot, the score beside the summary at the end.
TEST(evaluation_term, Practice) {
    tmux t{80, 25};
    ASSERT_TRUE(t.start_program(" --practice"));
    ASSERT_TRUE(t.enter_line(expression));
    for (int i = 1; i <= conversion_waits; i++) {
        // Space gives the answer: action i's trace line on row 7 + i.
        t.type(" ");
        ASSERT_TRUE(t.until([&](const std::string &) { return !t.row(7 + i).empty(); }))
            << t.screen();
    }
    ASSERT_TRUE(t.shows("notation ipn:23*4-")) << t.screen();
    t.type("e");
    ASSERT_TRUE(t.shows("Evaluation step 1 of 5: the symbol read is 2.")) << t.screen();
    t.type("c");
    ASSERT_TRUE(t.shows("Not combine: 2 is an operand")) << t.screen();
    EXPECT_EQ(t.row(7), "");
    t.type("p");
    ASSERT_TRUE(t.row_is(7, "2")) << t.screen();
    t.type("pcpc");
    ASSERT_TRUE(t.row_is(7, "((2*3)-4) = 2")) << t.screen();
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(24).find("4 of 5 evaluation steps right") != std::string::npos;
    })) << t.screen();
    t.type(" ");
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(6).rfind("Expression tree", 0) == 0;
    })) << t.screen();
    t.type(" ");
    ASSERT_TRUE(t.row_is(3, "Enter input string:")) << t.screen();
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

// --evaluate goes on to the evaluation without e; with --play it plays, to
// the next line.
TEST(evaluation_term, EvaluateAndPlay) {
    tmux t{80, 25};
    ASSERT_TRUE(t.start_program(" --evaluate"));
    ASSERT_TRUE(t.enter_line(expression));
    t.type(std::string(conversion_waits, ' '));
    ASSERT_TRUE(t.row_is(6, heading + "1 of 5")) << t.screen();
    ASSERT_TRUE(t.quit_by_ctrl_c());
    t.type("clear");
    t.key("Enter");
    t.start(" --evaluate --play 0.3");
    ASSERT_TRUE(t.enter_line(expression));
    ASSERT_TRUE(t.row_is(6, heading + "5 of 5")) << t.screen();
    EXPECT_EQ(t.row(7), "((2*3)-4) = 2");
    ASSERT_TRUE(t.row_is(3, "Enter input string:")) << t.screen();
    ASSERT_TRUE(t.quit_by_ctrl_d());
}

} // namespace
