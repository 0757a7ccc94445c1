// Practice: before each action the learner predicts it. A right prediction
// performs it and the screen is the trace's after it; a wrong one performs
// nothing and says why not; Space or Enter shows the answer. At the end, the
// count of actions predicted right the first time.
#include "engine/explain.h"
#include "tests/support/main_loop.h"
#include "tests/support/same_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

bool starts_with(const char *s, const std::string &start) {
    return std::string(s).rfind(start, 0) == 0;
}

// A step of the trace without its number: "Step 7 of 15: " taken off.
std::string unnumbered(const char *step) {
    std::string s = step;
    return s.rfind("Step ", 0) == 0 ? s.substr(s.find(": ") + 2) : s;
}

const teach_settings practising = {.practice = true};

// The example's actions, by number from 1, and the key that predicts each.
const std::string example = "(a+b)*c\n";
const char right_keys[] = "ptptodpto";

std::vector<int> keys_of(const std::string &s) { return {s.begin(), s.end()}; }

// The first wait shows the state before any action: the trace window empty,
// the first symbol marked, the stack and the tape said in words.
TEST(practice, TheStateBeforeTheFirstAction) {
    panel_run r = run_with_panel(example, {}, practising);
    ASSERT_GE(r.screens.size(), 1u);
    const screen &s = r.screens[0];
    for (int y = 7; y <= 23; y++)
        for (int x = 0; x < cols; x++) ASSERT_EQ(s.c[y - 1][x].ch, ' ') << "row " << y;
    EXPECT_EQ(s.c[6][0].bg, 4) << "the trace window, cleared in red";
    const panel_text &p = r.panels[0];
    EXPECT_STREQ(p.input, "(a+b)*c#");
    EXPECT_EQ(p.mark_at, 0);
    EXPECT_EQ(p.mark_width, 1);
    EXPECT_TRUE(starts_with(p.step, "Step 1 of 9: the symbol read is (; the stack holds only the "
                                    "end marker #, and the tape is empty."))
        << p.step;
    EXPECT_TRUE(p.on_screen) << "practice shows its explanation from the start";
}

// For an action of each kind: every wrong prediction leaves the screen as it
// is and says why not; the right one, Space and Enter each perform it, and
// the screen is the trace's after it.
TEST(practice, RightWrongAndRevealedOfEachAction) {
    panel_run trace = run_with_panel(example);
    ASSERT_EQ(trace.screens.size(), 10u);
    const struct {
        int number; // of the action, from 1
        const char *kind;
        const char *why_not[3]; // what the three wrong predictions hear, in the order t p o d
    } cases[] = {
        {2,
         "t",
         {"Not a push: a is an operand, and an operand never goes onto the stack.",
          "Not a pop: a is an operand", "Not a drop: only a ) is dropped"}},
        {3,
         "p",
         {"Not to the tape: only an operand goes straight to the tape, and + is not one.",
          "Not a pop: the symbol read, +, has priority 2, and the top of the stack, (, has 1: 2 "
          "is above 1.",
          "Not a drop: only a ) is dropped"}},
        {5,
         "o",
         {"Not to the tape: only an operand goes straight to the tape, and ) is not one.",
          "Not a push: the symbol read, ), has priority 1, and the top of the stack, +, has 2: 1 "
          "is not above 2.",
          "Not a drop: the ) meets + on top of the stack, not a (."}},
        {6,
         "d",
         {"Not to the tape: only an operand goes straight to the tape, and ) is not one.",
          "Not a push: a ) that meets a ( on top of the stack is dropped with it.",
          "Not a pop: a ) that meets a ( on top of the stack is dropped with it."}},
    };
    for (const auto &c : cases) {
        const std::string before(right_keys, size_t(c.number - 1));
        std::string wrong;
        for (char k : std::string("tpod"))
            if (k != *c.kind) wrong += k;
        for (const std::string &answer :
             {std::string(c.kind), std::string(" "), std::string("\r")}) {
            const std::string keys = before + wrong + answer;
            panel_run r = run_with_panel(example, keys_of(keys), practising);
            std::string what = "action " + std::to_string(c.number) + ", keys \"" + keys + "\"";
            const size_t at = size_t(c.number - 1); // the wait for the action
            ASSERT_GT(r.screens.size(), at + 4) << what;
            for (size_t i = 0; i < 3; i++) {
                EXPECT_TRUE(same_screen(r.screens[at + 1 + i], r.screens[at]))
                    << what << ": the wrong " << wrong[i] << " performed something";
                EXPECT_TRUE(starts_with(r.panels[at + 1 + i].step, c.why_not[i]))
                    << what << ": " << r.panels[at + 1 + i].step;
                EXPECT_NE(std::string(r.panels[at + 1 + i].step).find("Space for the answer"),
                          std::string::npos);
            }
            // The action performed: the trace's screen after it, and why.
            const size_t next = at + 4;
            EXPECT_TRUE(same_screen(r.screens[next], trace.screens[at])) << what;
            const std::string said = answer == c.kind ? "Right: " : "The answer: ";
            EXPECT_TRUE(starts_with(r.panels[next].step, said + unnumbered(trace.panels[at].step)))
                << what << ": " << r.panels[next].step;
            EXPECT_EQ(r.bells, 0) << what;
        }
    }
}

// Letters in either case; any other key rings the bell and does nothing;
// the explanation key shows and hides without performing.
TEST(practice, KeysOfNoMeaningRingTheBell) {
    panel_run r = run_with_panel(example, keys_of("Px9??T"), practising);
    ASSERT_GE(r.screens.size(), 7u);
    EXPECT_TRUE(starts_with(r.panels[1].step, "Right: ")) << r.panels[1].step;
    for (size_t i = 2; i <= 5; i++) EXPECT_TRUE(same_screen(r.screens[i], r.screens[1])) << i;
    EXPECT_EQ(r.bells, 2);
    EXPECT_FALSE(r.panels[4].on_screen) << "? hides it";
    EXPECT_STREQ(r.panels[4].step, "The explanation is hidden: ? shows it.");
    EXPECT_TRUE(r.panels[5].on_screen) << "? shows it again";
    EXPECT_STREQ(r.panels[5].step, r.panels[1].step);
    EXPECT_TRUE(starts_with(r.panels[6].step, "Right: a is an operand")) << r.panels[6].step;
}

// The count of actions predicted right at the first try: a wrong try and
// an answer asked for each cost one; predicting again after Left changes
// nothing. It stands in the step, and in few words beside the summary.
TEST(practice, TheScore) {
    // Action 2 wrong first, action 5 answered: 7 of 9.
    const std::string keys = "p"
                             "pt"
                             "pt"
                             " "
                             "dpto";
    panel_run r = run_with_panel(example, keys_of(keys), practising);
    ASSERT_EQ(r.screens.size(), 11u) << "nine waits, one more for the wrong try, the summary";
    const panel_text &end = r.panels.back();
    EXPECT_STREQ(end.summary_note, "7 of 9 predicted right");
    EXPECT_NE(std::string(end.step).find("You predicted 7 of the 9 actions right the first time."),
              std::string::npos)
        << end.step;
    EXPECT_FALSE(end.on_screen) << "the summary keeps its rows";

    // Back from the summary to the last action, predicted again.
    std::vector<int> again = keys_of(keys);
    again.push_back(key_left);
    again.push_back('o');
    r = run_with_panel(example, again, practising);
    ASSERT_EQ(r.screens.size(), 13u);
    EXPECT_STREQ(r.panels.back().summary_note, "7 of 9 predicted right");
    // A wrong guess, then Left and the wait again: no new first try.
    std::vector<int> back = {'p', 'p', key_left, 'p', 't'};
    for (char k : std::string("ptodpto")) back.push_back(k);
    r = run_with_panel(example, back, practising);
    EXPECT_STREQ(r.panels.back().summary_note, "8 of 9 predicted right");
    // Every action right: all of them.
    r = run_with_panel(example, keys_of(right_keys), practising);
    EXPECT_STREQ(r.panels.back().summary_note, "9 of 9 predicted right");
    // Past the summary, the next line's prompt has no score.
    r = run_with_panel(example + "a)\n", keys_of(std::string(right_keys) + " "), practising);
    EXPECT_STREQ(r.panels.back().summary_note, "");
}

} // namespace
