// The expression tree on the screen after an evaluation: top-down where it
// fits the trace window, sideways where it does not, scrolled with Up and
// Down where even that is too tall; the three notations under it; Left
// back to the last step; the key r at the summary; and in practice with
// --tree the Polish notation typed and judged.
#include "app/tree_screen.h"
#include "engine/tree.h"
#include "tests/support/main_loop.h"
#include "tests/support/same_screen.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int> keys(int spaces, const std::vector<int> &then) {
    std::vector<int> k(size_t(spaces), ' ');
    k.insert(k.end(), then.begin(), then.end());
    return k;
}

// The rows of a drawing the engine makes, without their '\n'.
std::vector<std::string> drawing_rows(const char *d) {
    std::vector<std::string> r;
    for (const char *p = d; *p;) {
        const char *end = strchr(p, '\n');
        r.emplace_back(p, end);
        p = end + 1;
    }
    return r;
}

// A chain of 39 operands and 38 operators, 77 characters, the longest line
// that passes the check: 39 levels, too tall for either drawing to fit.
std::string chain() {
    std::string s;
    for (int i = 0; i < 39; i++) {
        s += char('a' + i % 26);
        if (i < 38) s += "+-*/"[i % 4];
    }
    return s;
}

// The waits of a line's conversion (spaces to its summary), of its
// evaluation, and the line's tree at the end of it.
struct line_case {
    std::string line;
    int conversion_waits;
    int evaluation_waits;
    bool top_down;
    const char *infix, *polish, *postfix;
};

const line_case short_one = {"(a+b)*c-d/e",       15,          9,          true,
                             "(((a+b)*c)-(d/e))", "-*+abc/de", "ab+c*de/-"};

// The wait index of the tree after e at the summary.
size_t tree_wait(const line_case &c) { return size_t(c.conversion_waits + 1 + c.evaluation_waits); }

// After the last step the tree under its heading, its drawing as the engine
// makes it from the top, and the three notations named under it; the
// summary's rows as they were. The panel names the three and hands over
// the Polish notation for a drawing of its own; a key then goes on.
TEST(tree_screen, AfterTheLastStep) {
    for (bool beside : {false, true}) {
        recorder_panel_beside = beside;
        panel_run r =
            run_with_panel(short_one.line + "\n", keys(short_one.conversion_waits, {'e'}));
        recorder_panel_beside = false;
        size_t at = tree_wait(short_one);
        ASSERT_EQ(r.screens.size(), at + 1) << "the tree, then input ends";
        const screen &s = r.screens[at];
        EXPECT_EQ(text(s, 6), "Expression tree                         top-down");
        static char d[tree_drawing_max];
        // The root is the last node the evaluation made.
        draw_tree_top_down(tree_count - 1, d, sizeof d);
        std::vector<std::string> want = drawing_rows(d);
        for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(text(s, 7 + int(i)), want[i]) << i;
        EXPECT_EQ(text(s, 21), std::string("Infix, fully parenthesised: ") + short_one.infix);
        EXPECT_EQ(text(s, 22), std::string("Polish notation:             ") + short_one.polish);
        EXPECT_EQ(text(s, 23), std::string("Inverse Polish notation:     ") + short_one.postfix);
        for (int y : {1, 2, 3, 4, 5, 24, 25})
            EXPECT_EQ(text(s, y), text(r.screens[size_t(short_one.conversion_waits)], y)) << y;
        const panel_text &p = r.panels[at];
        EXPECT_STREQ(p.tree, short_one.polish);
        EXPECT_STREQ(p.step_title, "The expression tree");
        EXPECT_NE(strstr(p.step, "Polish notation: -*+abc/de."), nullptr) << p.step;
        EXPECT_NE(strstr(p.step, "Inverse Polish notation: ab+c*de/-."), nullptr) << p.step;
        EXPECT_EQ(std::string(p.keys[1]), "any key: the next line; Left: back");
        EXPECT_STREQ(r.panels[at - 1].tree, "") << "no tree at the last step";
    }
}

// Left at the tree goes back to the evaluation's last step, as it stood;
// on from there the tree again.
TEST(tree_screen, LeftGoesBackToTheLastStep) {
    const line_case &c = short_one;
    panel_run straight = run_with_panel(c.line + "\n", keys(c.conversion_waits, {'e'}));
    std::vector<int> k = keys(c.conversion_waits, {'e'});
    k.insert(k.end(), size_t(c.evaluation_waits), ' ');
    k.insert(k.end(), {key_left, ' '});
    panel_run back = run_with_panel(c.line + "\n", k);
    size_t at = tree_wait(c);
    ASSERT_EQ(back.screens.size(), at + 3);
    EXPECT_TRUE(same_screen(back.screens[at + 1], straight.screens[at - 1]));
    EXPECT_STREQ(back.panels[at + 1].step, straight.panels[at - 1].step);
    EXPECT_TRUE(same_screen(back.screens[at + 2], straight.screens[at]));
}

// The 77 characters' chain is drawn sideways, and Up and Down move it a row
// at a time between its first row and its last; past either end the bell.
TEST(tree_screen, UpAndDownScrollATallTree) {
    const std::string line = chain();
    ASSERT_EQ(line.size(), 77u);
    // At the summary e, the evaluation's waits, then Up and Down at the tree.
    std::vector<int> k(200, ' ');
    panel_run straight = run_with_panel(line + "\n", k);
    size_t conversion = straight.screens.size() - 1, evaluation = 77;
    k.assign(conversion, ' ');
    k.push_back('e');
    k.insert(k.end(), evaluation, ' ');
    k.insert(k.end(), {key_down, key_down, key_up, key_up, key_up});
    for (int i = 0; i < 80; i++) k.push_back(key_down);
    panel_run r = run_with_panel(line + "\n", k);
    size_t at = conversion + 1 + evaluation;
    ASSERT_GT(r.screens.size(), at + 5 + 80);
    static char d[tree_drawing_max];
    draw_tree_sideways(tree_count - 1, cols - 1, d, sizeof d);
    std::vector<std::string> want = drawing_rows(d);
    ASSERT_EQ(want.size(), 77u);
    // The infix takes three rows, the other two two each: 9 rows left.
    const int room = 9;
    const int scroll[] = {0, 1, 2, 1, 0, 0};
    for (int i = 0; i < 6; i++) {
        const screen &s = r.screens[at + size_t(i)];
        EXPECT_EQ(text(s, 6), "Expression tree                         sideways, rows " +
                                  std::to_string(scroll[i] + 1) + "-" +
                                  std::to_string(scroll[i] + room) + " of 77: Up, Down")
            << i;
        for (int y = 0; y < room; y++)
            EXPECT_EQ(text(s, 7 + y), want[size_t(scroll[i] + y)]) << i << ", row " << y;
        EXPECT_EQ(text(s, 7 + room), "") << "a blank row above the notations";
    }
    // Down to the last row, and no further.
    const screen &last = r.screens[at + 5 + 80];
    EXPECT_EQ(text(last, 7 + room - 1), want.back());
    EXPECT_EQ(r.bells, 1 + (80 - (77 - room))) << "Up at the top, Down past the last row";
}

// The key r at the summary shows the tree without the evaluation's steps;
// any key goes back to the summary as it was, where e still evaluates.
TEST(tree_screen, TheKeyRAtTheSummary) {
    const line_case &c = short_one;
    panel_run r =
        run_with_panel(c.line + "\n", keys(c.conversion_waits, {'r', 'x', 'R', ' ', 'e'}));
    size_t summary = size_t(c.conversion_waits);
    ASSERT_EQ(r.screens.size(), summary + 5 + size_t(c.evaluation_waits) + 1);
    EXPECT_EQ(text(r.screens[summary + 1], 6).rfind("Expression tree", 0), 0u);
    EXPECT_EQ(std::string(r.panels[summary + 1].keys[1]), "any key: back to the summary");
    EXPECT_TRUE(same_screen(r.screens[summary + 2], r.screens[summary]));
    EXPECT_STREQ(r.panels[summary + 2].step, r.panels[summary].step);
    EXPECT_TRUE(same_screen(r.screens[summary + 3], r.screens[summary + 1]));
    EXPECT_EQ(text(r.screens[summary + 5], 6),
              "Value stack                             Evaluation step 1 of 9");
}

// What an answer typed is told against the Polish notation: right, or the
// first wrong symbol, also where it stops short or goes on too long;
// blanks do not count.
TEST(tree_screen, JudgesThePolishNotation) {
    struct judged {
        const char *typed, *said;
    };
    const judged cases[] = {
        {"-*+abc/de", "Your Polish notation -*+abc/de is right."},
        {" - * + a b c / d e ", "Your Polish notation -*+abc/de is right."},
        {"-+*abc/de", "Your Polish notation -+*abc/de: symbol 2, +, is the first wrong one; it "
                      "is *."},
        {"ab+c*de/-", "Your Polish notation ab+c*de/-: symbol 1, a, is the first wrong one; it "
                      "is -."},
        {"-*+ab", "Your Polish notation -*+ab stops after 5 symbols: symbol 6 is c."},
        {"", "Your Polish notation (none) stops after 0 symbols: symbol 1 is -."},
        {"-*+abc/def", "Your Polish notation -*+abc/def goes on: symbol 10, f, is one too many; "
                       "-*+abc/de has 9."},
    };
    for (const judged &j : cases) {
        char out[polish_note_max];
        judge_polish(j.typed, "-*+abc/de", out, sizeof out);
        EXPECT_STREQ(out, j.said) << j.typed;
    }
}

// In practice with --tree, after the evaluation's score the Polish notation
// is read as a line, before the tree shows it; the tree then says how it
// went. Without --tree no line is read there.
TEST(tree_screen, PracticeAsksForThePolishNotation) {
    const teach_settings practising = {.practice = true, .tree = true};
    // The conversion answered with Space, e, the evaluation answered, the
    // score; then the answer typed at the keyboard, a key wait a key, while
    // the line after it in the input is the next exercise.
    std::vector<int> k = keys(7, {'e', ' ', ' ', ' ', ' ', ' ', ' '});
    for (const auto &[typed, said] :
         {std::pair{"-*234", "Your Polish notation -*234 is right."},
          std::pair{"*-234", "Your Polish notation *-234: symbol 1, *, is the first wrong one; "
                             "it is -."}}) {
        std::vector<int> with_answer = k;
        for (const char *c = typed; *c; c++) with_answer.push_back(*c);
        with_answer.push_back('\r');
        panel_run r = run_with_panel("2*3-4\na\n", with_answer, practising);
        size_t tree_at = 7 + 1 + 5 + 1 + strlen(typed) + 1;
        ASSERT_GT(r.screens.size(), tree_at + 1) << typed;
        EXPECT_STREQ(r.panels[tree_at + 1].input, "a#") << "the next exercise, read as one";
        const screen &s = r.screens[tree_at];
        EXPECT_EQ(text(s, 6).rfind("Expression tree", 0), 0u);
        EXPECT_EQ(text(s, 23).substr(0, strlen(said)), said) << typed;
        EXPECT_NE(strstr(r.panels[tree_at].step, said), nullptr) << r.panels[tree_at].step;
    }
    // Without --tree the next line is an expression again, refused.
    panel_run plain = run_with_panel("2*3-4\n-*234\n", k, {.practice = true});
    ASSERT_EQ(plain.screens.size(), 7u + 1 + 5 + 1 + 1 + 1);
    EXPECT_STREQ(plain.panels.back().step_title, "Why it is refused");
}

} // namespace
