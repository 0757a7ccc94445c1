// The engine: character classes, compression, the syntax check and the
// conversion with its trace, read back from the screen model.
#include "app/line_flow.h"
#include "console/model/conio.h"
#include "engine/engine.h"
#include "tests/support/main_loop.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(engine_classes, EveryByte) {
    for (int c = 0; c < 256; c++) {
        char_class want = char_class::other;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            want = char_class::operand;
        if (c && strchr("+-*/%^", c)) want = char_class::binary_op;
        if (c == '(') want = char_class::open_paren;
        if (c == ')') want = char_class::close_paren;
        if (c == '#') want = char_class::end_marker;
        if (c && strchr(" \t\n\v\f\r", c)) want = char_class::white;
        EXPECT_EQ(class_of(char(c)), want) << "byte " << c;
    }
    EXPECT_TRUE(is_operand('7'));
    EXPECT_TRUE(is_operand('Q'));
    for (char c : {'_', '.', '='}) EXPECT_FALSE(is_operand(c) || is_operator(c) || is_white(c));
    EXPECT_EQ(class_of(char(0xe4)), char_class::other);
}

// Puts a line in niz as the main loop leaves it for compress.
void setline(const char *line) {
    screen_init();
    strcpy(niz, line);
    reset_buffers();
}

// The reset leaves every cursor where compress, syntax and opz expect it,
// whatever the line before left behind.
TEST(engine_buffers, ResetIsTheWholePerLineReset) {
    strcpy(niz, "a+b");
    ptr = ptr1 = niz + 2, p1 = p2 = buf + 3, sp = sp1 = stack + 4;
    stack[0] = 'x';
    reset_buffers();
    EXPECT_EQ(ptr, niz);
    EXPECT_EQ(ptr1, niz);
    EXPECT_EQ(p1, buf);
    EXPECT_EQ(p2, buf);
    EXPECT_EQ(sp, stack);
    EXPECT_EQ(stack[0], '#');
    EXPECT_STREQ(niz, "a+b"); // the line itself stays
}

TEST(engine_compress, SqueezesAndShowsOnRow4) {
    const struct {
        const char *line, *squeezed;
    } cases[] = {
        {"a+b", "a+b#"},       {" a + b ", "a+b#"},   {"a+b  ", "a+b#"},
        {"a\tb", "ab#"},       {"a#b", "a#b#"},       {"  #", "##"},
        {"\va\f+\rb", "a+b#"}, {"(x) * 7", "(x)*7#"}, {"a=b", "a=b#"},
    };
    for (const auto &c : cases) {
        setline(c.line);
        compress();
        EXPECT_STREQ(niz, c.squeezed) << c.line;
        EXPECT_EQ(text(scr, 4), std::string(" Compressed string:") + c.squeezed) << c.line;
    }
}

TEST(engine_compress, KeepsHighBytesAndLeavesOldBytesBeyondTheLine) {
    memset(niz, 'z', sizeof niz);
    setline("\xe9 + b");
    compress();
    EXPECT_STREQ(niz, "\xe9+b#");
    EXPECT_EQ(niz[6], 'z'); // beyond the terminator: what was there before
    EXPECT_EQ(text(scr, 4), " Compressed string:?+b#");
}

const struct {
    const char *line;
    int code;
} syntax_cases[] = {
    {"a", 0},      {"(a+b)*c", 0},
    {"((a))", 0},  {"1+2*3^4^5-6/7%8", 0},
    {"(a) ", 0},   {"ab", 3},
    {"a b", 3},    {"-a", 1},
    {") a", 1},    {"a+", 3},
    {"a+ ", 3},    {"()", 3},
    {"(a", 4},     {"a)", 5},
    {"a)+(b", 5}, // the pair a) passes first; the surplus ) fails as a left member
    {"(a))", 5},   {"a=b", 2},
    {"a#b", 2}, // a# passes the table, then # has no row
    {"#", 1},      {"(#", 3},
    {"12", 3},     {"a)=", 5},  // surplus ) is tested before the class of the right member
    {"a+=", 2},                 // an unclassified right member before the forbidden pair
    {"a+)", 3},    {"\xe4", 1}, // a high byte is never an operand
    {"a+\xe4", 2}, {"(a))(", 5},
    {"((a)", 4},
};

const char *const messages[] = {
    "Syntax correct",
    "Error 1, invalid begin char",
    "Error 2, invalid character",
    "Error 3, invalid character pair",
    "Error 4, unbalanced parentheses",
    "Error 5, right ) found before left (",
};

TEST(engine_syntax, CodesOfTheEngine) {
    for (const auto &c : syntax_cases) {
        setline(c.line);
        compress();
        EXPECT_EQ(syntax(), c.code) << c.line;
    }
}

// Where each error is: the character at fault, or the pair that starts
// there (width 2); for a '(' never closed, the last such '('.
TEST(engine_syntax, ReportsWhereItFailed) {
    const struct {
        const char *line;
        int code, at, width;
    } cases[] = {
        {"(a+b)*c", 0, 0, 0}, {"-a", 1, 0, 1},     {"#", 1, 0, 1},     {"a=b", 2, 1, 1},
        {"a#b", 2, 1, 1},     {"a+\xe4", 2, 2, 1}, {"ab", 3, 0, 2},    {"a+*b", 3, 1, 2},
        {"a+", 3, 1, 2},      {"()", 3, 0, 2},     {"(a", 4, 0, 1},    {"((a)+(b", 4, 5, 1},
        {"(a+(b)", 4, 0, 1},  {"a)", 5, 1, 1},     {"a)+(b", 5, 1, 1}, {"(a))", 5, 3, 1},
    };
    for (const auto &c : cases) {
        setline(c.line);
        compress();
        EXPECT_EQ(syntax(), c.code) << c.line;
        EXPECT_EQ(fault.at, c.at) << c.line;
        EXPECT_EQ(fault.width, c.width) << c.line;
    }
}

TEST(engine_syntax, HighBytesAreNeverOperands) {
    for (int c = 128; c < 256; c++) {
        const std::string b(1, char(c));
        const struct {
            std::string line;
            int code;
        } cases[] = {{b, 1}, {"a+" + b, 2}, {"(" + b + ")", 2}, {"a" + b, 2}};
        for (const auto &k : cases) {
            setline(k.line.c_str());
            compress();
            EXPECT_EQ(syntax(), k.code) << "byte " << c << " in " << testing::PrintToString(k.line);
        }
    }
}

TEST(engine_syntax, MessageOnRow5) {
    for (const auto &c : syntax_cases) {
        auto s = run_main_loop(std::string(c.line) + "\n");
        ASSERT_FALSE(s.empty()) << c.line;
        EXPECT_EQ(text(s[0], 5), messages[c.code]) << c.line;
        // The message is in the frame's colours.
        EXPECT_EQ(s[0].c[4][0].fg, 14) << c.line;
        EXPECT_EQ(s[0].c[4][0].bg, 1) << c.line;
    }
}

// What a watcher of take_line saw, in order: each moment with the symbol at
// ptr before an action and the one read after it.
std::vector<std::string> &moments() {
    static std::vector<std::string> m;
    return m;
}

const line_watch recording_watch = {
    .checked =
        [](const line_outcome &o) {
            moments().push_back("checked " + std::to_string(int(o.result)));
        },
    .before_action = [](int n) { moments().push_back("before " + std::to_string(n) + " " + *ptr); },
    .after_action = [](const action &a,
                       int n) { moments().push_back("after " + std::to_string(n) + " " + a.read); },
};

// What the read reports of a line: its length, and whether a byte past
// the 79 that niz keeps is not white space.
line_info info_of(const std::string &line) {
    bool tail = line.size() > 79 && line.find_first_not_of(" \t", 79) != std::string::npos;
    return {long(line.size()), tail};
}

// The outcome of each kind of line, with the moments its watcher is told
// of: none for a blank line, the judgement for every other, and for a
// conversion each action with its number, the state before it being the
// state it reads. Taken again from the same text, the line goes the same way.
TEST(engine_take_line, OutcomesAndTheMomentsWatched) {
    const struct {
        std::string line;
        line_result result;
        int code, at, width;
        int actions;
        const char *message;
    } cases[] = {
        {"", line_result::blank, 0, 0, 0, 0, ""},
        {" \t ", line_result::blank, 0, 0, 0, 0, ""},
        {"(a+b)*c", line_result::converted, 0, 0, 0, 9, "Syntax correct"},
        {" Q ", line_result::converted, 0, 0, 0, 1, "Syntax correct"},
        {"-a", line_result::refused, 1, 0, 1, 0, "Error 1, invalid begin char"},
        {"a=b", line_result::refused, 2, 1, 1, 0, "Error 2, invalid character"},
        {"a + * b", line_result::refused, 3, 1, 2, 0, "Error 3, invalid character pair"},
        {"((a)+(b", line_result::refused, 4, 5, 1, 0, "Error 4, unbalanced parentheses"},
        {"a)", line_result::refused, 5, 1, 1, 0, "Error 5, right ) found before left ("},
        {std::string(80, 'a'), line_result::too_long, 0, 0, 0, 0, "Error 6, line too long"},
        // Blanks that fill niz, and one operand past them.
        {std::string(79, ' ') + "a", line_result::too_long, 0, 0, 0, 0, "Error 6, line too long"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> first;
        for (int take = 0; take < 2; take++) {
            SCOPED_TRACE(testing::PrintToString(c.line) + (take ? ", taken again" : ""));
            screen_init();
            moments().clear();
            line_outcome o = take_line(c.line.c_str(), info_of(c.line), recording_watch);
            EXPECT_EQ(o.result, c.result);
            EXPECT_EQ(o.code, c.code);
            EXPECT_EQ(o.fault.at, c.at);
            EXPECT_EQ(o.fault.width, c.width);
            EXPECT_EQ(result_message(o), std::string(c.message));
            EXPECT_EQ(text(scr, 5), c.message);
            const auto &m = moments();
            if (c.result == line_result::blank) {
                EXPECT_TRUE(m.empty());
                continue;
            }
            ASSERT_EQ(m.size(), size_t(1 + 2 * c.actions));
            EXPECT_EQ(m[0], "checked " + std::to_string(int(c.result)));
            for (int n = 1; n <= c.actions; n++) {
                const std::string &before = m[size_t(2 * n - 1)], &after = m[size_t(2 * n)];
                EXPECT_EQ(before.rfind("before " + std::to_string(n) + " ", 0), 0u) << before;
                EXPECT_EQ(after.rfind("after " + std::to_string(n) + " ", 0), 0u) << after;
                EXPECT_EQ(before.back(), after.back()) << "action " << n;
            }
            if (take == 0)
                first = m;
            else
                EXPECT_EQ(m, first);
        }
    }
}

// An expression of n operands joined by alternating operators.
std::string chain(int operands) {
    std::string e;
    for (int i = 0; i < operands; i++) {
        if (i) e += "+-*/%^"[i % 6];
        e += char('a' + i % 26);
    }
    return e;
}

// A watcher that leaves the trace undrawn is told of the same moments over
// the same buffers; the trace window stays blank, and the rest of the
// screen, the summary with the result among it, is as when it is drawn.
TEST(engine_take_line, TraceLeftUndrawn) {
    line_watch undrawn = recording_watch;
    undrawn.trace_drawn = false;
    for (const std::string &line : {std::string("(a+b)*c"), chain(39)}) {
        SCOPED_TRACE(line);
        screen_init();
        moments().clear();
        take_line(line.c_str(), info_of(line), recording_watch);
        const std::vector<std::string> drawn_moments = moments();
        const screen drawn = scr;
        const std::string tape(buf, p2);
        screen_init();
        moments().clear();
        take_line(line.c_str(), info_of(line), undrawn);
        EXPECT_EQ(moments(), drawn_moments);
        EXPECT_EQ(std::string(buf, p2), tape);
        for (int y = 1; y <= rows; y++)
            EXPECT_EQ(text(scr, y), y >= 7 && y <= 23 ? "" : text(drawn, y)) << "row " << y;
    }
}

TEST(engine_syntax, Boundaries) {
    // The longest expression that fits and passes: 77 characters.
    std::string longest = chain(39);
    ASSERT_EQ(longest.size(), 77u);
    auto s = run_main_loop(longest + "\n");
    EXPECT_EQ(text(s[0], 5), "Syntax correct");

    // 78 squeezed characters fit niz but can never pass.
    s = run_main_loop(longest + "+\n");
    EXPECT_EQ(text(s[0], 5), "Error 3, invalid character pair");

    // 79 squeezed characters do not fit.
    s = run_main_loop(longest + "+a\n");
    EXPECT_EQ(text(s[0], 5), "Error 6, line too long");
    s = run_main_loop(std::string(80, 'a') + "\n");
    EXPECT_EQ(text(s[0], 5), "Error 6, line too long");

    // Blanks count towards the length of the line read.
    s = run_main_loop(std::string(70, ' ') + "a+b" + std::string(7, ' ') + "\n");
    EXPECT_EQ(text(s[0], 5), "Error 6, line too long");
    s = run_main_loop(std::string(69, ' ') + "a+b" + std::string(7, ' ') + "\n");
    EXPECT_EQ(text(s[0], 5), "Syntax correct");
}

TEST(engine_syntax, DellineRemovesTheOverflowOfRow4) {
    // 19 + 72 characters: row 4 wraps 11 of them onto row 5.
    std::string e = chain(35) + "+(a)";
    ASSERT_GE(e.size() + 1, 70u);
    auto s = run_main_loop(e + "\n");
    EXPECT_EQ(text(s[0], 4), (" Compressed string:" + e + "#").substr(0, 80));
    EXPECT_EQ(text(s[0], 5), "Syntax correct");
    EXPECT_EQ(text(s[0], 6), "Stack                                   Output tape");
}

TEST(engine_prior, Table) {
    const struct {
        char symb;
        int in, st;
    } cases[] = {{'#', 0, 0}, {'(', 6, 1}, {')', 1, 1}, {'+', 2, 2}, {'-', 2, 2},
                 {'*', 3, 3}, {'/', 3, 3}, {'%', 3, 3}, {'^', 5, 4}};
    for (const auto &c : cases) {
        EXPECT_EQ(prior(c.symb, 1), c.in) << c.symb;
        EXPECT_EQ(prior(c.symb, 2), c.st) << c.symb;
    }
}

// One action from a given state: the symbol read and the stack, bottom
// first. The step must choose the action and report the priorities compared.
TEST(engine_step, ChoosesTheActionAndTellsWhy) {
    const struct {
        const char *input, *stack;
        action_kind kind;
        int read_prior, top_prior; // compared for push and pop only
        bool written;
        const char *stack_after, *tape_after;
    } cases[] = {
        {"b#", "#+", action_kind::to_tape, 0, 0, false, "#+", "b"},
        {")#", "#(", action_kind::pair_dropped, 0, 0, false, "#", ""},
        {"(a)#", "#", action_kind::push, 6, 0, false, "#(", ""},
        {"(a)#", "#*", action_kind::push, 6, 3, false, "#*(", ""},
        {"+b#", "#(", action_kind::push, 2, 1, false, "#(+", ""},
        {"*c#", "#+", action_kind::push, 3, 2, false, "#+*", ""},
        {"-c#", "#+", action_kind::pop, 2, 2, true, "#", "+"},
        {"/c#", "#*", action_kind::pop, 3, 3, true, "#", "*"},
        {"^c#", "#^", action_kind::push, 5, 4, false, "#^^", ""}, // the power groups to the right
        {"^c#", "#(", action_kind::push, 5, 1, false, "#(^", ""},
        {")#", "#(+", action_kind::pop, 1, 2, true, "#(", "+"},
        {"#", "#+", action_kind::pop, 0, 2, true, "#", "+"},
        {"#", "#(", action_kind::pop, 0, 1, false, "#", ""}, // a '(' leaves no trace
    };
    for (const auto &c : cases) {
        strcpy(niz, c.input);
        reset_buffers();
        for (const char *s = c.stack + 1; *s; s++) *++sp = *s;
        ASSERT_FALSE(conversion_done()) << c.input << " over " << c.stack;
        // next_action says what step will do, and does nothing itself.
        action next = next_action();
        EXPECT_EQ(ptr, niz);
        EXPECT_EQ(std::string(stack, size_t(sp - stack + 1)), c.stack);
        EXPECT_EQ(p2, buf);
        action a = step();
        const std::string what = std::string(c.input) + " over " + c.stack;
        EXPECT_TRUE(next.kind == a.kind && next.read == a.read && next.read_at == a.read_at &&
                    next.top == a.top && next.read_prior == a.read_prior &&
                    next.top_prior == a.top_prior && next.written == a.written)
            << what << ": next_action chose another action";
        EXPECT_EQ(a.kind, c.kind) << what;
        EXPECT_EQ(a.read, c.input[0]) << what;
        EXPECT_EQ(a.top, c.stack[strlen(c.stack) - 1]) << what;
        EXPECT_EQ(a.read_prior, c.read_prior) << what;
        EXPECT_EQ(a.top_prior, c.top_prior) << what;
        EXPECT_EQ(a.written, c.written) << what;
        EXPECT_EQ(std::string(stack, size_t(sp - stack + 1)), c.stack_after) << what;
        EXPECT_EQ(std::string(buf, size_t(p2 - buf)), c.tape_after) << what;
        // Only a pop leaves the symbol read for the next action.
        EXPECT_EQ(ptr - niz, c.kind == action_kind::pop ? 0 : 1) << what;
    }
}

TEST(engine_step, DoneWhenTheEndMarkerMeetsTheEndMarker) {
    strcpy(niz, "#");
    reset_buffers();
    EXPECT_TRUE(conversion_done());
    *++sp = '+';
    EXPECT_FALSE(conversion_done());
}

// The trace lines of a conversion: (stack, output) of each action.
std::vector<std::pair<std::string, std::string>> tracelines(const std::vector<screen> &s) {
    std::vector<std::pair<std::string, std::string>> t;
    for (size_t i = 0; i + 1 < s.size(); i++) {
        int y = s[i].y;                // the cursor stands on the line just printed
        if (s[i].x == 1 && y > 7) y--; // ... or after it, when the tape filled column 80
        t.push_back({text(s[i], y, 1, 40), text(s[i], y, 41, 80)});
    }
    return t;
}

TEST(engine_opz, TraceOfTheExample) {
    auto s = run_main_loop("(a+b)*c\n");
    ASSERT_EQ(s.size(), 10u); // nine actions and the key prompt
    const std::pair<std::string, std::string> want[] = {
        {"#(", ""},   {"#(", "a"},   {"#(+", "a"},   {"#(+", "ab"},  {"#(", "ab+"},
        {"#", "ab+"}, {"#*", "ab+"}, {"#*", "ab+c"}, {"#", "ab+c*"},
    };
    auto t = tracelines(s);
    for (size_t i = 0; i < 9; i++) {
        EXPECT_EQ(t[i], want[i]) << "action " << i + 1;
        EXPECT_EQ(s[i].y, 8 + int(i)) << "the first trace line is on row 8";
        EXPECT_EQ(text(s[i], 7), "");
    }
    const screen &end = s[9];
    EXPECT_EQ(text(end, 6), "Stack                                   Output tape");
    EXPECT_EQ(text(end, 24), "   input string:(a+b)*c#");
    EXPECT_EQ(text(end, 25), "   notation ipn:ab+c*" + std::string(50, ' ') + "Any key");
    // Colours: white on red for the labels and the trace, cyan on blue for the summary.
    EXPECT_EQ(end.c[5][0].fg, 15);
    EXPECT_EQ(end.c[5][0].bg, 4);
    EXPECT_EQ(end.c[5][5].bg, 1); // only the words' cells are red
    EXPECT_EQ(end.c[5][40].bg, 4);
    EXPECT_EQ(end.c[5][51].bg, 1);
    EXPECT_EQ(end.c[7][0].fg, 15);
    EXPECT_EQ(end.c[7][79].bg, 4);
    EXPECT_EQ(end.c[23][3].fg, 3);
    EXPECT_EQ(end.c[24][71].fg, 3); // the prompt in the summary's colours
    EXPECT_EQ(end.c[24][71].bg, 1);
}

TEST(engine_opz, ResultsAndActionCounts) {
    const struct {
        const char *expr, *ipn;
        size_t actions;
    } cases[] = {
        {"a", "a", 1},
        {"a+b*c", "abc*+", 7},
        {"a-b-c", "ab-c-", 7},
        {"a^b^c", "abc^^", 7},
        {"a*(b+c)/d%e", "abc+*d/e%", 15},
        {"((a))", "a", 5},
        {"a+b*c^d^e-f/g%h", "abcde^^*+fg/h%-", 22},
        {"a/b*c", "ab/c*", 7},
        {"a*b^c", "abc^*", 7},
        {"a^b*c", "ab^c*", 7},
        {"a%b^c^d", "abcd^^%", 10},
        {"((a+b)*(c-d))^e^f", "ab+cd-*ef^^", 22},
    };
    for (const auto &c : cases) {
        auto s = run_main_loop(std::string(c.expr) + "\n");
        EXPECT_EQ(s.size(), c.actions + 1) << c.expr;
        EXPECT_EQ(size_t(action_count()), c.actions) << c.expr << ": counted from niz";
        EXPECT_EQ(text(s.back(), 25, 1, 70), std::string("   notation ipn:") + c.ipn) << c.expr;
        EXPECT_EQ(tracelines(s).back().first, "#") << c.expr;
    }
}

TEST(engine_opz, SingleOperand) {
    auto s = run_main_loop("  Q \n");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(text(s[0], 8), std::string("#").append(39, ' ') + "Q");
}

TEST(engine_opz, TraceScrollsFromTheSeventeenthAction) {
    auto s = run_main_loop("a+b*c^d^e-f/g%h\n");
    ASSERT_EQ(s.size(), 23u);
    EXPECT_EQ(s[15].y, 23); // the sixteenth line is on the last row
    EXPECT_EQ(text(s[15], 7), "");
    EXPECT_EQ(s[16].y, 23);
    EXPECT_EQ(text(s[16], 7, 1, 40), "#"); // row 7 now holds the first line
    EXPECT_EQ(text(s[16], 7, 41, 80), "a");
    // After 22 actions, six lines have scrolled away.
    EXPECT_EQ(text(s[21], 7, 1, 40), "#+*^"); // the sixth action
    EXPECT_EQ(text(s[21], 7, 41, 80), "abc");
    EXPECT_EQ(text(s[21], 23), std::string("#").append(39, ' ') + "abcde^^*+fg/h%-");
}

// a+b+c+... with n operands, and its inverse Polish notation ab+c+...+.
std::string plus(int n) {
    std::string e(1, 'a');
    for (int i = 1; i < n; i++) e += std::string("+") + char('a' + i % 26);
    return e;
}
std::string plusipn(int n) {
    std::string r = "ab";
    for (int i = 2; i < n; i++) r += std::string("+") + char('a' + i % 26);
    return r + "+";
}

TEST(engine_opz, LongTapeTakesTwoRows) {
    // The tape reaches 40 characters at the 60th action, the 21st operand.
    auto s = run_main_loop(plus(39) + "\n");
    ASSERT_EQ(s.size(), 39u + 2 * 38 + 1);
    const std::string tape40 = plusipn(21).substr(0, 40);
    ASSERT_EQ(tape40.back(), 'u');

    // Its 40th character fills column 80 and the cursor moves on at once.
    const screen &a60 = s[59];
    EXPECT_EQ(a60.x, 1);
    EXPECT_EQ(a60.y, 23);
    EXPECT_EQ(text(a60, 22), "#+" + std::string(38, ' ') + tape40);
    EXPECT_EQ(text(a60, 23), "");

    // The next line feed leaves a blank row; the 41st character wraps.
    const screen &a61 = s[60];
    EXPECT_EQ(text(a61, 20, 1, 40), "#+");
    EXPECT_EQ(text(a61, 21), "");
    EXPECT_EQ(text(a61, 22), std::string("#").append(39, ' ') + tape40);
    EXPECT_EQ(text(a61, 23), "+");
    EXPECT_EQ(a61.x, 2);

    // From then on every trace line takes two rows, with no blank between.
    const screen &a62 = s[61];
    EXPECT_EQ(text(a62, 19), "");
    EXPECT_EQ(text(a62, 20, 1, 40), "#");
    EXPECT_EQ(text(a62, 21), "+");
    EXPECT_EQ(text(a62, 22, 1, 40), "#+");
    EXPECT_EQ(text(a62, 22, 41, 80), tape40);
    EXPECT_EQ(text(a62, 23), "+");
}

TEST(engine_opz, LongInputLineWrapsUnderTheNotation) {
    // 65 characters and the end marker: the input-string line is 82 long.
    std::string e = "((((((((" + plus(25) + "))))))))";
    ASSERT_EQ(e.size(), 65u);
    auto s = run_main_loop(e + "\n");
    const screen &end = s.back();
    EXPECT_EQ(text(end, 24), ("   input string:" + e + "#").substr(0, 80));
    EXPECT_EQ(text(end, 25),
              "   notation ipn:" + plusipn(25) + std::string(71 - 16 - 49, ' ') + "Any key");
    // The trace window keeps its last line, which took two rows.
    EXPECT_EQ(text(end, 22, 1, 40), "#");
    EXPECT_EQ(text(end, 23), plusipn(25).substr(40));
}

TEST(engine_opz, LongNotationScrollsTheSummary) {
    // A notation of 65 characters: the notation line is 81 long.
    auto s = run_main_loop(plus(33) + "\n");
    const screen &end = s.back();
    const std::string line = "   notation ipn:" + plusipn(33);
    ASSERT_EQ(line.size(), 81u);
    EXPECT_EQ(text(end, 24), line.substr(0, 80));
    EXPECT_EQ(text(end, 25), line.substr(80) + std::string(70, ' ') + "Any key");
    EXPECT_EQ(end.c[24][71].fg, 3);
    EXPECT_EQ(end.c[23][0].bg, 1);
    // The scroll moved the summary window alone.
    EXPECT_EQ(text(end, 22, 41, 80), plusipn(33).substr(0, 40));
    EXPECT_EQ(text(end, 23), plusipn(33).substr(40));
}

} // namespace
