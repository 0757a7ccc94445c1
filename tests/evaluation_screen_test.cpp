// The evaluation at the summary: e starts it, every other key goes on as
// ever; one wait for each action, the value stack in the trace window or,
// with the panel beside the screen, in the panel; Left back, ? for the
// sentences on the screen's own rows, practice with p and c, --evaluate.
#include "tests/support/main_loop.h"
#include "tests/support/same_screen.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The rows of the value stack on a screen: rows 7 on, up to the first blank.
std::vector<std::string> value_rows(const screen &s) {
    std::vector<std::string> r;
    for (int y = 7; y <= 23 && !text(s, y).empty(); y++) r.push_back(text(s, y));
    return r;
}

std::vector<std::string> panel_values(const panel_text &p) {
    return {p.values, p.values + p.value_count};
}

std::vector<int> keys(int spaces, const std::vector<int> &then) {
    std::vector<int> k(size_t(spaces), ' ');
    k.insert(k.end(), then.begin(), then.end());
    return k;
}

// "2*3-4": 7 actions of the conversion, its summary, 5 of the evaluation.
const std::string example = "2*3-4\n";
constexpr int conversion_waits = 7;
constexpr int summary = conversion_waits; // the index of the summary's wait

// Without e the screens are those of the run without the evaluation,
// whichever key goes on from the summary; with it, one wait for each symbol
// of the postfix and one for the tree it built, and the key after it goes
// on to the next line.
TEST(evaluation_screen, OnlyTheKeyEStartsIt) {
    panel_run plain = run_with_panel(example + "a\n");
    ASSERT_EQ(plain.screens.size(), size_t(conversion_waits + 1 + 1 + 1));
    for (int k : {int(' '), int('\r'), int('x'), int('p'), int('c'), int('?'), key_up, key_right,
                  key_sequence}) {
        panel_run r = run_with_panel(example + "a\n", keys(conversion_waits, {k}));
        ASSERT_EQ(r.screens.size(), plain.screens.size()) << k;
        for (size_t i = 0; i < r.screens.size(); i++)
            EXPECT_TRUE(same_screen(r.screens[i], plain.screens[i])) << k << ", wait " << i;
    }
    for (int e : {int('e'), int('E')}) {
        panel_run r = run_with_panel(example + "a\n", keys(conversion_waits, {e}));
        ASSERT_EQ(r.screens.size(), plain.screens.size() + 6) << "5 evaluation waits, the tree";
        // The line after: its waits as without the evaluation.
        for (size_t i = summary + 1; i < plain.screens.size(); i++)
            EXPECT_TRUE(same_screen(r.screens[i + 6], plain.screens[i])) << i;
    }
}

// Each wait shows the value stack after its action, the top entry in
// yellow; the rows above the trace window and the summary stay but for the
// headings of row 6 and the mark on the tape; the cursor stays after the
// key prompt.
TEST(evaluation_screen, TheValueStackInTheTraceWindow) {
    panel_run r = run_with_panel(example, keys(conversion_waits, {'e'}));
    ASSERT_EQ(r.screens.size(), size_t(summary + 1 + 5 + 1));
    const screen &at_summary = r.screens[summary];
    const std::vector<std::vector<std::string>> stacks = {
        {"2"}, {"2", "3"}, {"(2*3) = 6"}, {"(2*3) = 6", "4"}, {"((2*3)-4) = 2"}};
    for (int n = 1; n <= 5; n++) {
        const screen &s = r.screens[size_t(summary + n)];
        EXPECT_EQ(text(s, 6), "Value stack                             Evaluation step " +
                                  std::to_string(n) + " of 5");
        EXPECT_EQ(value_rows(s), stacks[size_t(n - 1)]) << n;
        int top = 6 + int(stacks[size_t(n - 1)].size());
        EXPECT_EQ(s.c[top - 1][0].fg, 14) << "the top entry in yellow";
        EXPECT_EQ(s.c[top - 1][0].bg, 4);
        for (int y : {1, 2, 3, 4, 5, 24, 25})
            EXPECT_EQ(text(s, y), text(at_summary, y)) << n << ", row " << y;
        // The symbol read marked on the summary's tape, "234" from column 17.
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(s.c[24][16 + i].bg, i == n - 1 ? 4 : 1) << n << ", symbol " << i;
        EXPECT_EQ(s.x, at_summary.x);
        EXPECT_EQ(s.y, at_summary.y);
        // The panel says the same.
        EXPECT_EQ(panel_values(r.panels[size_t(summary + n)]), stacks[size_t(n - 1)]);
        EXPECT_STREQ(r.panels[size_t(summary + n)].input, "23*4-");
        EXPECT_EQ(r.panels[size_t(summary + n)].mark_at, n - 1);
        EXPECT_FALSE(r.panels[size_t(summary + n)].on_screen) << "the summary keeps its rows";
    }
    EXPECT_STREQ(r.panels[summary + 3].step,
                 "Evaluation step 3 of 5: 2 and 3 are popped; 2 is the left operand, 3 the right: "
                 "(2*3) is pushed, its value is 6.");
    EXPECT_STREQ(r.panels[summary + 5].step,
                 "Evaluation step 5 of 5: (2*3) and 4 are popped; (2*3) is the left operand, 4 the "
                 "right: ((2*3)-4) is pushed, its value is 2. The value stack holds ((2*3)-4): the "
                 "input 2*3-4 with its grouping made explicit. Its value is 2.");
    EXPECT_EQ(std::string(r.panels[summary + 5].keys[1]), "any key: the tree; Left: back");
    EXPECT_EQ(std::string(r.panels[summary + 1].keys[1]), "any key: the next step; Left: back");
    EXPECT_EQ(std::string(r.panels[summary].keys[1]),
              "any key: the next line; e: evaluate; r: tree");
    EXPECT_EQ(panel.values_title[0], 0) << "after it the table again";
}

// With the panel beside the screen the value stack stands in the panel and
// the screen stays the summary's, its tape marked.
TEST(evaluation_screen, BesideTheScreenInThePanel) {
    recorder_panel_beside = true;
    panel_run r = run_with_panel(example, keys(conversion_waits, {'e'}));
    recorder_panel_beside = false;
    ASSERT_EQ(r.screens.size(), size_t(summary + 1 + 5 + 1));
    for (int n = 1; n <= 5; n++) {
        const screen &s = r.screens[size_t(summary + n)];
        for (int y = 1; y <= rows; y++)
            EXPECT_EQ(text(s, y), text(r.screens[summary], y)) << n << ", row " << y;
        EXPECT_EQ(s.c[24][16 + n - 1].bg, 4);
    }
    EXPECT_EQ(panel_values(r.panels[summary + 4]), (std::vector<std::string>{"(2*3) = 6", "4"}));
    EXPECT_STREQ(r.panels[summary + 4].values_title, "Value stack");
}

// Left goes one action back, each screen the one of the run straight
// through; at the first action back to the summary, where e starts again.
TEST(evaluation_screen, LeftStepsBack) {
    panel_run straight = run_with_panel(example, keys(conversion_waits, {'e'}));
    panel_run back = run_with_panel(
        example, keys(conversion_waits, {'e', ' ', ' ', key_left, key_left, key_left, 'e'}));
    // Waits: summary, 1, 2, 3, back to 2, 1, the summary, then 1 to 5 and
    // the tree.
    const std::vector<int> shown = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(back.screens.size(), size_t(summary) + shown.size());
    for (size_t i = 0; i < shown.size(); i++) {
        size_t want = size_t(summary + shown[i]);
        EXPECT_TRUE(same_screen(back.screens[size_t(summary) + i], straight.screens[want])) << i;
        EXPECT_STREQ(back.panels[size_t(summary) + i].step, straight.panels[want].step) << i;
    }
    // Left at the summary after it still goes back into the conversion.
    panel_run again =
        run_with_panel(example, keys(conversion_waits, {'e', key_left, key_left, ' ', ' '}));
    ASSERT_EQ(again.screens.size(), size_t(summary + 5));
    EXPECT_TRUE(same_screen(again.screens[summary + 3], straight.screens[summary - 1]));
}

// ? puts the sentences of the step at the foot of the trace window, where
// there is no room beside or below the screen, and takes them away again.
TEST(evaluation_screen, TheExplanationOnTheScreensRows) {
    panel_run r = run_with_panel(example, keys(conversion_waits, {'e', ' ', ' ', '?', '?'}));
    ASSERT_EQ(r.screens.size(), size_t(summary + 6 + 2 + 1));
    const screen &shown = r.screens[summary + 4], &hidden = r.screens[summary + 5];
    EXPECT_EQ(text(shown, 22),
              "Evaluation step 3 of 5: 2 and 3 are popped; 2 is the left operand, 3 the right:");
    EXPECT_EQ(text(shown, 23), "(2*3) is pushed, its value is 6.");
    EXPECT_EQ(shown.c[22][0].fg, 14);
    EXPECT_EQ(value_rows(shown), (std::vector<std::string>{"(2*3) = 6"}));
    EXPECT_TRUE(same_screen(hidden, r.screens[summary + 3]));
    // --explain: there from the start.
    panel_run e = run_with_panel(example, keys(conversion_waits, {'e'}), {.explain = true});
    EXPECT_EQ(text(e.screens[summary + 1], 23),
              "Evaluation step 1 of 5: 2 is pushed: its value is 2.");
}

// In practice each action is predicted: p push, c combine. A wrong guess
// performs nothing and says why; Space gives the answer; the score counts
// the actions predicted right the first time.
TEST(evaluation_screen, PracticePredictsEachAction) {
    const teach_settings practising = {.practice = true};
    // The conversion answered with Space, then at the summary e. The
    // postfix 23*4-: push, push, combine, push, combine.
    std::vector<int> k = keys(conversion_waits, {'e', 'p', 'c', 'p', 'C', 'x', 'c', ' ', 'p', ' '});
    panel_run r = run_with_panel(example, k, practising);
    // Waits: the questions of 1, 2, 2 after c, 3, 4, 4 after x (the bell),
    // 4 after c, 5, 5 after p, the end, the tree.
    ASSERT_EQ(r.screens.size(), size_t(summary + 1 + 10 + 1));
    const panel_text *p = &r.panels[summary + 1];
    EXPECT_STREQ(p[0].step, "Evaluation step 1 of 5: the symbol read is 2. The value stack is "
                            "empty. Next: p push it on the value stack, or c combine the top two "
                            "entries with it?");
    EXPECT_TRUE(value_rows(r.screens[summary + 1]).empty()) << "nothing performed yet";
    EXPECT_STREQ(p[2].step, "Not combine: 3 is an operand, and an operand is pushed on the "
                            "value stack as it is. Try again, or press Space for the answer.");
    EXPECT_EQ(value_rows(r.screens[summary + 3]), (std::vector<std::string>{"2"}));
    EXPECT_STREQ(p[3].step, "Right: 3 is pushed: its value is 3. Evaluation step 3 of 5: the "
                            "symbol read is *. p or c?");
    EXPECT_STREQ(p[4].step,
                 "Right: 2 and 3 are popped; 2 is the left operand, 3 the right: (2*3) is pushed, "
                 "its value is 6. Evaluation step 4 of 5: the symbol read is 4. p or c?");
    EXPECT_EQ(r.bells, 1) << "x predicts nothing";
    EXPECT_STREQ(p[7].step, "The answer: 4 is pushed: its value is 4. Evaluation step 5 of 5: "
                            "the symbol read is -. p or c?");
    EXPECT_STREQ(p[8].step, "Not push: - is an operator, and an operator pops the top two "
                            "entries and pushes their combination. Try again, or press Space for "
                            "the answer.");
    const panel_text &end = p[9];
    EXPECT_STREQ(end.step, "The answer: (2*3) and 4 are popped; (2*3) is the left operand, 4 the "
                           "right: ((2*3)-4) is pushed, its value is 2. The value stack holds "
                           "((2*3)-4): the input 2*3-4 with its grouping made explicit. Its value "
                           "is 2. You predicted 2 of the 5 evaluation steps right the first time.");
    EXPECT_STREQ(end.summary_note, "2 of 5 evaluation steps right");
    EXPECT_EQ(value_rows(r.screens[summary + 10]), (std::vector<std::string>{"((2*3)-4) = 2"}));
    // The question on the screen's own rows, since practice shows the
    // sentences from the start.
    EXPECT_EQ(text(r.screens[summary + 3], 22).rfind("Not combine: 3 is an operand", 0), 0u)
        << text(r.screens[summary + 3], 22);
}

// --evaluate goes on from the conversion to the evaluation without a key;
// Left at its first action goes back to the conversion's last one.
TEST(evaluation_screen, EveryLineWithEvaluate) {
    const teach_settings evaluating = {.evaluate = true};
    panel_run straight = run_with_panel(example, {}, {});
    panel_run r = run_with_panel(example, {}, evaluating);
    ASSERT_EQ(r.screens.size(), size_t(conversion_waits + 5 + 1)) << "no wait at the summary alone";
    EXPECT_EQ(value_rows(r.screens[conversion_waits]), (std::vector<std::string>{"2"}));
    panel_run back = run_with_panel(example, keys(conversion_waits, {key_left}), evaluating);
    ASSERT_EQ(back.screens.size(), size_t(conversion_waits + 2 + 5 + 1));
    EXPECT_TRUE(
        same_screen(back.screens[conversion_waits + 1], straight.screens[conversion_waits - 1]));
    EXPECT_EQ(value_rows(back.screens[conversion_waits + 2]), (std::vector<std::string>{"2"}));
    // A refused line is not evaluated.
    panel_run refused = run_with_panel("a+\n", {}, evaluating);
    EXPECT_EQ(refused.screens.size(), 1u);
}

// In practice with --evaluate the conversion's score has a wait of its own
// before the evaluation begins, as it has without --evaluate; Left there
// goes back into the conversion, and Left at the evaluation's first
// question comes back to the score.
TEST(evaluation_screen, PracticeWithEvaluateShowsTheScoreFirst) {
    const teach_settings practising = {.practice = true};
    const teach_settings both = {.practice = true, .evaluate = true};
    panel_run alone = run_with_panel(example, {}, practising);
    panel_run r = run_with_panel(example, {}, both);
    size_t score = alone.screens.size() - 1; // the last wait: the score beside the summary
    ASSERT_GT(r.screens.size(), score + 1);
    EXPECT_STREQ(r.panels[score].step, alone.panels[score].step) << "the score, as without";
    EXPECT_TRUE(same_screen(r.screens[score], alone.screens[score]));
    EXPECT_STRNE(r.panels[score + 1].step, alone.panels[score].step) << "then the evaluation";
    panel_run back = run_with_panel(example, keys(score, {key_left}), both);
    EXPECT_TRUE(same_screen(back.screens[score + 1], alone.screens[score - 1]));
}

// Under --play the evaluation goes on by itself, and the keys say so; Left
// pauses it.
TEST(evaluation_screen, PlaysByItself) {
    panel_run r = run_with_panel(example, keys(conversion_waits, {'e', -1, -1, key_left}), {},
                                 panel_keys::terminal, 1000);
    // The summary, 1, 2, 3, back to 2, then 3 to 5 and the tree.
    ASSERT_EQ(r.screens.size(), size_t(summary + 1 + 7 + 1));
    EXPECT_EQ(std::string(r.panels[summary + 1].keys[0]), "Keys: it plays by itself");
    EXPECT_EQ(r.limits[summary + 3], 1000);
    EXPECT_EQ(r.limits[summary + 4], -1) << "Left paused the play";
    EXPECT_TRUE(same_screen(r.screens[summary + 4], r.screens[summary + 2]));
}

// An expression whose value stack does not fit a row each: side by side,
// and the top entry whole in yellow.
TEST(evaluation_screen, ADeepStackSideBySide) {
    std::string line;
    for (int i = 0; i < 19; i++) line += "1^(";
    line += "2";
    for (int i = 0; i < 19; i++) line += ")";
    // 20 operands pushed before the first ^ combines.
    panel_run r = run_with_panel(line + "\n", {}, {});
    size_t conv = r.screens.size() - 1;
    r = run_with_panel(line + "\n", keys(int(conv), {'e'}));
    const screen &s = r.screens[conv + 20];
    EXPECT_EQ(text(s, 7).substr(0, 8), "1  1  1 ");
    EXPECT_EQ(value_rows(s).size(), 1u);
    EXPECT_EQ(s.c[6][19 * 3].ch, '2');
    EXPECT_EQ(s.c[6][19 * 3].fg, 14);
}

} // namespace
