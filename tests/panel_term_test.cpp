// The teaching panel in a real terminal emulator: beside the screen on a
// terminal of 130 columns, its step alone in the rows under the screen on
// one of 80.
#include "tests/support/program.h"
#include "tests/support/text.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const char *title = "            Inverse Polish notation based on Dijkstra's algorithm";

// A row of a wide pane: the screen's text, and the panel's from column 82.
std::string beside(const std::string &screen_text, const std::string &panel_text) {
    return screen_text + std::string(81 - screen_text.size(), ' ') + panel_text;
}

// Starts the program with args in the pane and gives it a+b: the trace
// shows the first action.
void first_action_of_a_plus_b(tmux &t, const std::string &args) {
    ASSERT_TRUE(t.start_program(args));
    ASSERT_TRUE(t.row_is(1, title));
    t.type("a+b");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(8, "#                                       a"));
}

// The panel of a 130-column pane: its columns from 82 on, rows 1-based.
struct panel_view {
    std::vector<std::string> rows;
    std::string row(int y) const { return without_trailing_blanks(rows[size_t(y - 1)].substr(81)); }
    std::string input() const { return row(12); }
    std::string caret() const { return row(13); }
    std::string title() const { return row(14); }
    std::string step() const {
        std::string s;
        for (int y = 15; y <= 20; y++)
            if (!row(y).empty()) s += (s.empty() ? "" : " ") + row(y);
        return s;
    }
};

struct panel_term_wide : ::testing::Test {
    tmux t{130, 30};
    void SetUp() override {
        ASSERT_EQ(t.size(), "130x30\n");
        ASSERT_TRUE(t.start_program());
        ASSERT_TRUE(t.row_is(1, beside(title, "symbol        read  on stack")));
    }

    // Waits until the left 80 columns show the screen; then returns the
    // panel beside it.
    panel_view at(const std::vector<std::string> &screen, const std::string &what) {
        std::vector<std::string> r;
        auto left_is_screen = [&](const std::string &pane) {
            r = padded_rows(pane, 130);
            if (r.size() < 25) return false;
            for (int y = 0; y < 25; y++)
                if (without_trailing_blanks(r[size_t(y)].substr(0, 80)) != screen[size_t(y)])
                    return false;
            return true;
        };
        EXPECT_TRUE(t.until(left_is_screen)) << what << ":\n" << t.screen();
        // Column 81 stays blank.
        for (int y = 0; y < 25 && y < int(r.size()); y++)
            EXPECT_EQ(r[size_t(y)][80], ' ') << what << ", row " << y + 1;
        return {r};
    }
};

// At every key wait the left 80 x 25 are the screen exactly, and the panel
// says what the step did, with the caret under the symbol read.
TEST_F(panel_term_wide, EveryKeyWaitOfATrace) {
    const struct {
        const char *expr;
        size_t wait; // the key wait, from 0
        int read_at;
        const char *step;
    } cases[] = {
        {"a+b-c", 0, 0, "Step 1 of 7: a is an operand: it goes straight to the tape."},
        {"a+b-c", 1, 1,
         "Step 2 of 7: The symbol read, +, has priority 2; the top of the stack, the end marker "
         "#, has 0. 2 is above 0: + is pushed."},
        {"a+b-c", 3, 3,
         "Step 4 of 7: The symbol read, -, has priority 2; the top of the stack, +, has 2. 2 is "
         "not above 2: + is popped to the tape, and - stays to meet the new top. Equal "
         "priorities: the left one goes first."},
        {"a+b-c", 7, 5, "The end marker # meets the # on the stack: the conversion is done."},
        {"a^b^c", 3, 3,
         "Step 4 of 7: The symbol read, ^, has priority 5; the top of the stack, ^, has 4. 5 is "
         "above 4: ^ is pushed. The power groups to the right: the later ^ is done first."},
        {"(a)*b", 0, 0,
         "Step 1 of 6: The symbol read, (, has priority 6; the top of the stack, the end marker "
         "#, has 0. 6 is above 0: ( is pushed. A ( is always pushed."},
        {"(a)*b", 2, 2,
         "Step 3 of 6: The ) read meets the ( on top of the stack: both are dropped, and neither "
         "goes to the tape."},
        {"(a)*b", 5, 5,
         "Step 6 of 6: The symbol read, the end marker #, has priority 0; the top of the stack, "
         "*, has 3. 0 is not above 3: * is popped to the tape, and # stays to meet the new top. "
         "The end marker pops all that is left."},
    };
    for (const char *expr : {"a+b-c", "a^b^c", "(a)*b"}) {
        auto screens = plain_screens(std::string(expr) + "\n");
        ASSERT_GE(screens.size(), 2u);
        t.type(expr);
        t.key("Enter");
        const std::string squeezed = std::string(expr) + "#";
        for (size_t i = 0; i < screens.size(); i++) {
            std::string what = std::string(expr) + ", key wait " + std::to_string(i);
            panel_view p = at(screens[i], what);
            EXPECT_EQ(p.input(), squeezed) << what;
            EXPECT_EQ(p.title(), "This step") << what;
            // One caret, under a symbol of the expression.
            std::string caret = p.caret();
            ASSERT_EQ(caret.find_first_not_of(' '), caret.size() - 1) << what << ": " << caret;
            EXPECT_EQ(caret.back(), '^') << what;
            for (const auto &c : cases) {
                if (c.expr != std::string(expr) || c.wait != i) continue;
                EXPECT_EQ(int(caret.size()) - 1, c.read_at) << what;
                EXPECT_EQ(p.step(), c.step) << what;
            }
            t.type(" ");
        }
        ASSERT_TRUE(t.row_is(3, beside("Enter input string:", "(                6         1")));
    }
    // The keys of the prompt at the foot of the panel, which is as tall as
    // the terminal.
    panel_view p{t.rows(130)};
    EXPECT_EQ(p.row(27), "Keys");
    EXPECT_EQ(p.row(28), "Enter: convert the line");
    EXPECT_EQ(p.row(29), "Ctrl-U: clear it; Ctrl-D: end");
    EXPECT_EQ(p.row(30), "Ctrl-C: quit");
    ASSERT_TRUE(t.quit_by_ctrl_d());
}

// A refused line: the caret under the character or the pair at fault, and
// why, in the learner's terms.
TEST_F(panel_term_wide, CaretUnderTheFault) {
    const struct {
        const char *line, *squeezed, *caret, *why;
    } cases[] = {
        {"a + * b", "a+*b#", " ^^",
         "An operator cannot follow an operator: * needs an operand before it. Put an operand "
         "between + and *, or remove one of them."},
        {" -a", "-a#", "^", // a blank first: tmux would take "-a" for a flag
         "An expression cannot start with an operator: there is no unary minus. Put a 0 before "
         "it, so that it stands between operands."},
        {"a b", "ab#", "^^",
         "Two operands side by side: operands are single letters or digits, so ab needs an "
         "operator between them, as in a*b."},
        {"a)+(b", "a)+(b#", " ^", "This ) closes nothing: remove it or add a ( before it."},
        {"((a)+(b", "((a)+(b#", "     ^",
         "A ( that is never closed: every ( needs its ) after it. Add the ), or remove the (."},
        {"a+#b", "a+#b#", " ^^",
         "# is the end marker, which the program adds itself: it may not be typed. Remove it "
         "from the line."},
    };
    for (const auto &c : cases) {
        auto screens = plain_screens(std::string(c.line) + "\n");
        ASSERT_EQ(screens.size(), 1u) << c.line;
        t.type(c.line);
        t.key("Enter");
        panel_view p = at(screens[0], c.line);
        EXPECT_EQ(p.input(), c.squeezed) << c.line;
        EXPECT_EQ(p.caret(), c.caret) << c.line;
        EXPECT_EQ(p.title(), "Why it is refused") << c.line;
        EXPECT_EQ(p.step(), c.why) << c.line;
        t.key("Enter");
        ASSERT_TRUE(t.until([&](const std::string &pane) {
            return without_trailing_blanks(padded_rows(pane, 130)[4].substr(0, 80)).empty();
        })) << c.line;
    }
}

// On 80 columns with room below the screen, the rows under it hold the step
// alone, wrapped at blanks; the rows it does not need stay blank.
TEST(panel_term_tall, TheRowsBelowHoldTheStep) {
    tmux t{80, 30};
    ASSERT_EQ(t.size(), "80x30\n");
    ASSERT_TRUE(t.start_program());
    ASSERT_TRUE(t.row_is(1, title));
    ASSERT_TRUE(t.row_is(26, "Type an expression and press Enter."));
    t.type("a^b^c");
    t.key("Enter");
    // The pane may show a frame in pieces: each row is waited for.
    ASSERT_TRUE(t.row_is(26, "Step 1 of 7: a is an operand: it goes straight to the tape."));
    EXPECT_TRUE(t.row_is(8, "#                                       a")) << t.screen();
    for (int i = 0; i < 3; i++) t.type(" ");
    ASSERT_TRUE(t.row_is(26, "Step 4 of 7: The symbol read, ^, has priority 5; the top of the "
                             "stack, ^, has 4."));
    EXPECT_TRUE(t.row_is(27, "5 is above 4: ^ is pushed. The power groups to the right: the "
                             "later ^ is done"))
        << t.screen();
    EXPECT_TRUE(t.row_is(28, "first.")) << t.screen();
    EXPECT_TRUE(t.row_is(11, "#^^                                     ab")) << t.screen();
    for (int y = 29; y <= 30; y++) EXPECT_EQ(t.row(y), "") << y;
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

} // namespace

namespace {

// --no-panel: the screen alone, on a wide terminal and on a tall one.
TEST(panel_term_no_panel, TheScreenAlone) {
    for (auto [w, h] : {std::pair{130, 30}, std::pair{80, 30}}) {
        tmux t{w, h};
        ASSERT_NO_FATAL_FAILURE(first_action_of_a_plus_b(t, " --no-panel"));
        auto r = t.rows(w);
        for (int y = 0; y < h; y++) {
            EXPECT_EQ(without_trailing_blanks(r[size_t(y)].substr(80)), "")
                << w << "x" << h << ", row " << y + 1;
            if (y >= 25) {
                EXPECT_EQ(without_trailing_blanks(r[size_t(y)]), "")
                    << w << "x" << h << ", row " << y + 1;
            }
        }
        ASSERT_TRUE(t.quit_by_ctrl_c());
    }
}

// --play: every key wait of a trace and the key prompt go on by themselves,
// with the panel; a file of two lines runs to its end with no key pressed.
TEST(panel_term_play, ATraceRunsToItsEndByItself) {
    tmux t{130, 30};
    ASSERT_TRUE(t.start_program(" --play 0.1 " + t.dir.file("ex.txt", "a*(b+c)\nd-e\n")));
    ASSERT_TRUE(t.ended_with(0));
    panel_view p{t.rows(130)};
    EXPECT_EQ(p.title(), "This step");
    EXPECT_EQ(p.step(), "Type an expression and press Enter.");
}

TEST(panel_term_play, AKeyStillGoesOnAtOnce) {
    tmux t{80, 25};
    ASSERT_NO_FATAL_FAILURE(first_action_of_a_plus_b(t, " --play 60"));
    t.type(" ");
    ASSERT_TRUE(t.row_is(9, "#+                                      a"));
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

} // namespace
