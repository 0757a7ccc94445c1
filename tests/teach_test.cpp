// The panel as the main loop fills it: at every key wait, the action just
// performed with the symbol it read marked, why a line was refused, the
// end; at the prompt, what to do.
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/panel.h"
#include "tests/support/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<panel_text> &panels() {
    static std::vector<panel_text> p;
    return p;
}

// The recorder's screens and, beside each, the panel as it stood.
const display panel_recorder = {
    [] {
        panels().push_back(panel);
        return recorder.key();
    },
    file_line,
    [] {},
};

std::vector<panel_text> run_with_panel(const std::string &input) {
    panels().clear();
    teach_open(panel_keys::terminal);
    run_main_loop(input, teaching(&panel_recorder));
    return panels();
}

TEST(teach, EveryKeyWaitOfATrace) {
    auto p = run_with_panel("(a+b)*c\n");
    const struct {
        int mark_at;
        const char *step;
    } want[] = {
        {0, "( (6 as read) outranks the end marker # (0 on the stack): ( is pushed."},
        {1, "a is an operand: it goes straight to the tape."},
        {2, "+ (2 as read) outranks ( (1 on the stack): + is pushed."},
        {3, "b is an operand: it goes straight to the tape."},
        {4, ") (1 as read) does not outrank + (2 on the stack): + is popped to the tape."},
        {4, ") meets ( on the top of the stack: both are dropped."},
        {5, "* (3 as read) outranks the end marker # (0 on the stack): * is pushed."},
        {6, "c is an operand: it goes straight to the tape."},
        {7, "The end marker # (0 as read) does not outrank * (3 on the stack): * is popped"},
        {7, "The end marker # meets the # on the stack: the conversion is done."},
    };
    ASSERT_EQ(p.size(), std::size(want));
    for (size_t i = 0; i < p.size(); i++) {
        EXPECT_STREQ(p[i].input, "(a+b)*c#") << i;
        EXPECT_EQ(p[i].mark_at, want[i].mark_at) << i;
        EXPECT_EQ(p[i].mark_width, 1) << i;
        EXPECT_EQ(std::string(p[i].step).rfind(want[i].step, 0), 0u) << i << ": " << p[i].step;
        EXPECT_STREQ(p[i].step_title, "This step") << i;
        // The table and the keys stay throughout.
        EXPECT_STREQ(p[i].table[0], "symbol        read  on stack");
        EXPECT_STREQ(p[i].keys[1], "any key: the next step");
    }
    for (size_t i = 1; i < p.size(); i++) EXPECT_NE(p[i].version, p[i - 1].version) << i;
}

TEST(teach, RefusedAndBlankLines) {
    const struct {
        std::string line;
        const char *input;
        int mark_at, mark_width;
        const char *title, *step;
    } cases[] = {
        {"a + * b", "a+*b#", 1, 2, "Why it is refused",
         "An operator cannot follow an operator: + needs an operand or a ( after it."},
        {"(a", "(a#", 0, 1, "Why it is refused",
         "A ( that is never closed: every ( needs its ) after it."},
        {std::string(80, 'a'), "", 0, 0, "Why it is refused",
         "The line is too long: it may hold 79 characters, and 78 once the blanks are "
         "squeezed out."},
        {"   ", "", 0, 0, "This step", "The line is blank: there is nothing to convert."},
    };
    for (const auto &c : cases) {
        auto p = run_with_panel(c.line + "\n");
        ASSERT_EQ(p.size(), 1u) << c.line;
        EXPECT_STREQ(p[0].input, c.input) << c.line;
        EXPECT_EQ(p[0].mark_at, c.mark_at) << c.line;
        EXPECT_EQ(p[0].mark_width, c.mark_width) << c.line;
        EXPECT_STREQ(p[0].step_title, c.title) << c.line;
        EXPECT_STREQ(p[0].step, c.step) << c.line;
    }
}

// At the prompt the panel no longer speaks of the line before.
TEST(teach, ThePromptClearsTheStep) {
    run_with_panel("a\n");
    EXPECT_STREQ(panel.input, "");
    EXPECT_STREQ(panel.step, "Type an expression and press Enter.");
}

// The end of input, for a display that goes on showing the panel after it,
// and the keys of the page, where Ctrl-C does not end the program.
TEST(teach, TheEndOfInputAndThePagesKeys) {
    run_with_panel("a\n");
    teach_ended();
    EXPECT_STREQ(panel.input, "");
    EXPECT_STREQ(panel.step_title, "This step");
    EXPECT_STREQ(panel.step, "The input has ended: every line has been read.");
    teach_open(panel_keys::page);
    ASSERT_EQ(panel.key_rows, 3);
    EXPECT_STREQ(panel.keys[1], "any key: the next step");
    EXPECT_STREQ(panel.keys[2], "Ctrl-D at the prompt: end");
    teach_open(panel_keys::terminal);
    ASSERT_EQ(panel.key_rows, 4);
    EXPECT_STREQ(panel.keys[2], "Ctrl-C: quit");
}

} // namespace
