// The panel as the main loop fills it: at every key wait, the action just
// performed with the symbol it read marked, why a line was refused, the
// end; at the prompt, what to do.
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/panel.h"
#include "tests/support/main_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<panel_text> run_panels(const std::string &input) {
    return run_with_panel(input).panels;
}

TEST(teach, EveryKeyWaitOfATrace) {
    auto p = run_panels("(a+b)*c\n");
    const struct {
        int mark_at;
        const char *step;
    } want[] = {
        {0, "Step 1 of 9: The symbol read, (, has priority 6; the top of the stack, the end "
            "marker #, has 0."},
        {1, "Step 2 of 9: a is an operand: it goes straight to the tape."},
        {2, "Step 3 of 9: The symbol read, +, has priority 2; the top of the stack, (, has 1."},
        {3, "Step 4 of 9: b is an operand: it goes straight to the tape."},
        {4, "Step 5 of 9: The symbol read, ), has priority 1; the top of the stack, +, has 2. 1 "
            "is not above 2: + is popped to the tape, and ) stays to meet the new top."},
        {4, "Step 6 of 9: The ) read meets the ( on top of the stack: both are dropped"},
        {5, "Step 7 of 9: The symbol read, *, has priority 3;"},
        {6, "Step 8 of 9: c is an operand: it goes straight to the tape."},
        {7, "Step 9 of 9: The symbol read, the end marker #, has priority 0;"},
        {7, "The end marker # meets the # on the stack: the conversion is done."},
    };
    ASSERT_EQ(p.size(), std::size(want));
    for (size_t i = 0; i < p.size(); i++) {
        EXPECT_STREQ(p[i].input, "(a+b)*c#") << i;
        EXPECT_EQ(p[i].mark_at, want[i].mark_at) << i;
        EXPECT_EQ(p[i].mark_width, 1) << i;
        EXPECT_EQ(std::string(p[i].step).rfind(want[i].step, 0), 0u) << i << ": " << p[i].step;
        EXPECT_STREQ(p[i].step_title, "This step") << i;
        // The table stays throughout.
        EXPECT_STREQ(p[i].table[0], "symbol        read  on stack");
        EXPECT_STREQ(p[i].keys[0], "Keys");
        // Its few words name the symbol read, for a single row.
        if (i < 9) {
            EXPECT_EQ(std::string(p[i].step_brief).find("Step " + std::to_string(i + 1)), 0u);
        }
    }
    EXPECT_STREQ(p[6].step_brief, "Step 7 of 9, * read: push * (3 > 0)");
    for (size_t i = 1; i < p.size(); i++) EXPECT_NE(p[i].version, p[i - 1].version) << i;
}

// The keys listed are those of the moment: at the prompt the editing keys,
// during a trace any key, Left and ?, under a play that it plays, in
// practice the predictions, after a line the next line. The page has no
// Ctrl-C, which copies there.
TEST(teach, TheKeysOfEveryMoment) {
    auto keys = [](const panel_text &p) {
        std::vector<std::string> k(p.keys, p.keys + p.key_rows);
        return k;
    };
    using list = std::vector<std::string>;
    const list prompt = {"Keys", "Enter: convert the line", "Ctrl-U: clear it; Ctrl-D: end",
                         "Ctrl-C: quit"};
    const list trace = {"Keys", "any key: the next step; Left: back",
                        "?: show or hide the explanation", "Ctrl-C: quit"};
    const list summary = {"Keys", "any key: the next line; e: evaluate; r: tree",
                          "Left: back to the last step", "Ctrl-C: quit"};
    const list refused = {"Keys", "any key: the next line", "?: show or hide why", "Ctrl-C: quit"};
    panel_run r = run_with_panel("a+b\nb)\n", {' ', '?'});
    ASSERT_EQ(r.panels.size(), 7u);
    EXPECT_EQ(keys(r.panels[0]), trace);
    EXPECT_EQ(keys(r.panels[2])[2], "?: hide the explanation") << "after ?";
    EXPECT_EQ(keys(r.panels[5]), summary);
    EXPECT_EQ(keys(r.panels[6]), refused);
    EXPECT_EQ(keys(panel), prompt) << "at the prompt, where input ended";

    r = run_with_panel("a+b\n", {key_left}, {}, panel_keys::terminal, 1000);
    EXPECT_EQ(keys(r.panels[0]),
              (list{"Keys: it plays by itself", "any key: at once; Left: pause, back",
                    "?: show or hide the explanation", "Ctrl-C: quit"}));

    r = run_with_panel("a+b\n", {}, {.practice = true});
    EXPECT_EQ(keys(r.panels[0]),
              (list{"Keys", "t tape, p push, o pop, d drop", "Space: the answer; Left: back",
                    "?: hide the explanation; Ctrl-C: quit"}));

    r = run_with_panel("a+b\n", {}, {}, panel_keys::page);
    EXPECT_EQ(keys(r.panels[0]), (list{"Keys", "any key: the next step; Left: back",
                                       "?: show or hide the explanation"}));
    EXPECT_EQ(keys(r.panels.back()), (list{"Keys", "any key: the next line; e: evaluate; r: tree",
                                           "Left: back to the last step"}));
    EXPECT_EQ(keys(panel),
              (list{"Keys", "Enter: convert the line", "Ctrl-U: clear it; Ctrl-D: end"}));
}

// Where the trace line cuts the tape, past 40 characters, the panel holds
// the whole stack and tape; elsewhere nothing.
TEST(teach, TheWholeStackAndTapeWhereTheScreenCutsThem) {
    const std::string expression = "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u*(v+w^x)";
    panel_run r = run_with_panel(expression + "\n");
    bool cut_seen = false;
    for (size_t i = 0; i < r.panels.size(); i++) {
        const panel_text &p = r.panels[i];
        // The tape, shown from column 41, is cut after 40 characters.
        if (i + 1 < r.panels.size()) {
            EXPECT_EQ(strlen(p.tape) > 40, p.tape[0] != 0) << i;
            if (p.tape[0]) {
                cut_seen = true;
                EXPECT_EQ(p.stack[0], '#') << i;
                EXPECT_EQ(std::string(p.stack).find_first_not_of("#+*(^"), std::string::npos);
            }
        } else {
            EXPECT_STREQ(p.tape, "") << "not at the summary";
        }
    }
    EXPECT_TRUE(cut_seen);
    EXPECT_STREQ(r.panels[r.panels.size() - 2].tape,
                 "ab+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+uvwx^+*+");
}

TEST(teach, RefusedAndBlankLines) {
    const struct {
        std::string line;
        const char *input;
        int mark_at, mark_width;
        const char *title, *step;
    } cases[] = {
        {"a + * b", "a+*b#", 1, 2, "Why it is refused",
         "An operator cannot follow an operator: * needs an operand before it. Put an operand "
         "between + and *, or remove one of them."},
        {"(a", "(a#", 0, 1, "Why it is refused",
         "A ( that is never closed: every ( needs its ) after it. Add the ), or remove the (."},
        {"a+(#b)", "a+(#b)#", 2, 2, "Why it is refused",
         "# is the end marker, which the program adds itself: it may not be typed. Remove it "
         "from the line."},
        {std::string(80, 'a'), "", 0, 0, "Why it is refused",
         "The line is too long: it may hold 79 characters, and 78 once the blanks are "
         "squeezed out. Shorten it."},
        {"   ", "", 0, 0, "This step", "The line is blank: there is nothing to convert."},
    };
    for (const auto &c : cases) {
        auto p = run_panels(c.line + "\n");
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
    run_panels("a\n");
    EXPECT_STREQ(panel.input, "");
    EXPECT_STREQ(panel.step, "Type an expression and press Enter.");
}

// The end of input, for a display that goes on showing the panel after it.
TEST(teach, TheEndOfInput) {
    run_panels("a\n");
    teach_ended();
    EXPECT_STREQ(panel.input, "");
    EXPECT_STREQ(panel.step_title, "This step");
    EXPECT_STREQ(panel.step, "The input has ended: every line has been read.");
}

} // namespace
