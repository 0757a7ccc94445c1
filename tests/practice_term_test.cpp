// Practice in a real terminal emulator of 80 x 24, where nothing but the
// screen fits: the question and the feedback on the summary's rows, the
// rest of the screen the trace's, and the score at the end beside the
// summary, which keeps its rows.
#include "tests/support/program.h"
#include "tests/support/text.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(practice_term, OnTheSmallestTerminal) {
    auto trace = plain_screens("(a+b)*c\n");
    ASSERT_EQ(trace.size(), 10u);
    tmux t{80, 24};
    ASSERT_TRUE(t.start_program(" --practice"));
    ASSERT_TRUE(t.enter_line("(a+b)*c"));
    // Screen row y on pane row y - 1 from row 3 on: the trace line of action
    // k on pane row 6 + k, the summary on pane rows 23 and 24.
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(23).rfind("Step 1 of 9: the symbol read is (;", 0) == 0;
    })) << t.screen();
    EXPECT_EQ(t.row(7), "") << "no action yet";
    t.type("x"); // the bell, nothing else
    t.type("p");
    ASSERT_TRUE(t.row_is(7, trace[0][7])) << t.screen();
    ASSERT_TRUE(t.until([&](const std::string &) { return t.row(23).rfind("Right: ", 0) == 0; }))
        << t.screen();
    t.type("o"); // wrong: a is an operand
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(23).rfind("Not a pop: a is an operand", 0) == 0;
    })) << t.screen();
    EXPECT_EQ(t.row(8), "") << "a wrong prediction performs nothing";
    t.type("T");
    ASSERT_TRUE(t.row_is(8, trace[1][8])) << t.screen();
    t.key("Space"); // the answer: the push of +
    ASSERT_TRUE(t.row_is(9, trace[2][9])) << t.screen();
    EXPECT_EQ(t.row(23).rfind("The answer: ", 0), 0u) << t.screen();
    t.type("todpto");
    // The summary as ever, the score beside its first row: 7 of 9.
    const std::string score = "7 of 9 predicted right";
    std::string first = trace[9][23];
    first += std::string(80 - first.size() - score.size(), ' ') + score;
    ASSERT_TRUE(t.row_is(23, first)) << t.screen();
    EXPECT_EQ(t.row(24), trace[9][24]);
    for (int y = 3; y <= 22; y++) EXPECT_EQ(t.row(y), trace[9][size_t(y)]) << "row " << y;
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

// Resizing during practice: with room beside the screen the question goes
// to the panel and the summary's rows are blank again; back on 80 x 24 it
// stands on them once more. Ctrl-Z and Ctrl-C work as at every wait.
TEST(practice_term, ResizingMovesTheQuestion) {
    tmux t{80, 24};
    ASSERT_TRUE(t.start_alone(" --practice"));
    ASSERT_TRUE(t.enter_line("a-b"));
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(23).rfind("Step 1 of 4: the symbol read is a;", 0) == 0;
    })) << t.screen();
    t.resize(130, 30);
    ASSERT_TRUE(t.until([&](const std::string &) {
        // The left 80 columns of rows 24 and 25 blank: the screen's own.
        auto blank = [&](int y) {
            return t.row(y).substr(0, 80).find_first_not_of(' ') == std::string::npos;
        };
        return t.row(14).find("Your prediction") == 81 && blank(24) && blank(25);
    })) << t.screen();
    EXPECT_NE(t.row(15).find("Step 1 of 4: the symbol read is a;"), std::string::npos);
    t.resize(80, 24);
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(23).rfind("Step 1 of 4: the symbol read is a;", 0) == 0;
    })) << t.screen();
    t.key("C-z");
    ASSERT_TRUE(t.shows("Stopped"));
    t.type("clear; fg");
    t.key("Enter");
    ASSERT_TRUE(t.until([&](const std::string &) {
        return t.row(23).rfind("Step 1 of 4: the symbol read is a;", 0) == 0;
    })) << t.screen();
    t.type("t");
    ASSERT_TRUE(t.row_is(7, "#                                       a")) << t.screen();
    t.key("C-c");
    ASSERT_TRUE(t.shows("sh>"));
}

} // namespace
