// The sentences that explain the conversion and the syntax errors, and the
// table of priorities.
#include "console/model/screen.h"
#include "engine/explain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Sets up the state before one action: the input from the symbol to read
// on, and the stack from its bottom.
void state(const char *input, const char *stack_from_bottom) {
    strcpy(niz, input);
    reset_buffers();
    for (const char *s = stack_from_bottom + 1; *s; s++) *++sp = *s;
}

// One action from a given state, explained: the sentence must name the
// symbols, the priorities that step compared, and the rule behind it.
TEST(explain, EveryKindOfAction) {
    const struct {
        const char *input, *stack, *sentence, *brief;
    } cases[] = {
        {"b#", "#+", "b is an operand: it goes straight to the tape.", "b to the tape"},
        {")#", "#(", ") meets ( on the top of the stack: both are dropped.", "drop ( and )"},
        {"*c#", "#+", "* (3 as read) outranks + (2 on the stack): * is pushed.", "push * (3 > 2)"},
        {"+b#", "#", "+ (2 as read) outranks the end marker # (0 on the stack): + is pushed.",
         "push + (2 > 0)"},
        {"+b#", "#(",
         "+ (2 as read) outranks ( (1 on the stack): + is pushed. Every operator is pushed "
         "onto a (.",
         "push + (2 > 1)"},
        {"(a)#", "#*",
         "( (6 as read) outranks * (3 on the stack): ( is pushed. A ( outranks every symbol on "
         "the stack: it is always pushed.",
         "push ( (6 > 3)"},
        {"^c#", "#^",
         "^ (5 as read) outranks ^ (4 on the stack): ^ is pushed. The power groups to the "
         "right: the later ^ is done first.",
         "push ^ (5 > 4)"},
        {"-c#", "#+",
         "- (2 as read) does not outrank + (2 on the stack): + is popped to the tape. Equal "
         "priorities: the operator on the left is done first.",
         "pop + to the tape (2 <= 2)"},
        {"+c#", "#*", "+ (2 as read) does not outrank * (3 on the stack): * is popped to the tape.",
         "pop * to the tape (2 <= 3)"},
        {")#", "#(+",
         ") (1 as read) does not outrank + (2 on the stack): + is popped to the tape. A ) pops "
         "the operators down to its (.",
         "pop + to the tape (1 <= 2)"},
        {"#", "#^",
         "The end marker # (0 as read) does not outrank ^ (4 on the stack): ^ is popped to the "
         "tape. The end marker pops what is left on the stack.",
         "pop ^ to the tape (0 <= 4)"},
        {"#", "#(",
         "The end marker # (0 as read) does not outrank ( (1 on the stack): ( is popped and "
         "leaves no trace on the tape. The end marker pops what is left on the stack.",
         "pop (, no trace (0 <= 1)"},
    };
    for (const auto &c : cases) {
        state(c.input, c.stack);
        action a = step();
        char out[explain_max];
        explain_action(a, out, sizeof out);
        EXPECT_STREQ(out, c.sentence) << c.input << " over " << c.stack;
        explain_action_briefly(a, out, sizeof out);
        EXPECT_STREQ(out, c.brief) << c.input << " over " << c.stack;
    }
}

TEST(explain, TheEnd) {
    char out[explain_max];
    explain_end(out, sizeof out);
    EXPECT_STREQ(out, "The end marker # meets the # on the stack: the conversion is done.");
}

// The action records where it read: a pop reads the same symbol again.
TEST(explain, ActionKnowsWhereItRead) {
    state("a+b*c#", "#");
    const int want[] = {0, 1, 2, 3, 4, 5, 5};
    for (int at : want) {
        ASSERT_FALSE(conversion_done());
        EXPECT_EQ(step().read_at, at);
    }
    EXPECT_TRUE(conversion_done());
}

// Every symbol read over every symbol on the stack: no sentence is cut,
// and the short form fits a table column.
TEST(explain, NoSentenceIsCut) {
    for (char r : std::string("a)(+-*/%^#"))
        for (char t : std::string("#(+-*/%^")) {
            if (r == ')' && t == '(') continue;
            char input[] = {r, '#', 0}, stack_[] = {'#', t, 0};
            state(input, t == '#' ? "#" : stack_);
            action a = step();
            char out[explain_max];
            explain_action(a, out, sizeof out);
            EXPECT_LT(strlen(out), size_t(explain_max - 1)) << r << " over " << t;
            EXPECT_EQ(out[strlen(out) - 1], '.') << out;
            explain_action_briefly(a, out, sizeof out);
            EXPECT_LE(strlen(out), 30u) << out;
        }
}

// A sentence goes only as far as the buffer allows, and stays terminated.
TEST(explain, ShortBufferCutsTheSentence) {
    state("b#", "#");
    action a = step();
    char out[8];
    memset(out, 'x', sizeof out);
    explain_action(a, out, sizeof out);
    EXPECT_STREQ(out, "b is an");
}

// Why the check refused a line, and the caret under the fault, checked
// through the syntax check itself.
TEST(explain, SyntaxErrors) {
    const struct {
        const char *squeezed;
        int code;
        const char *caret, *sentence;
    } cases[] = {
        {"-a#", 1, "^", "An expression cannot start with an operator: there is no unary minus."},
        {")a#", 1, "^", "An expression cannot start with a ): it starts with an operand or a (."},
        {"##", 1, "^",
         "# is the end marker, which the program adds itself: it cannot stand in an "
         "expression."},
        {"=a#", 1, "^",
         "= is not part of an expression: operands are single letters or digits, operators "
         "+ - * / % ^."},
        {"a=b#", 2, " ^",
         "= is not part of an expression: operands are single letters or digits, operators "
         "+ - * / % ^."},
        {"a+\xe4#", 2, "  ^",
         "A character outside plain ASCII is not part of an expression: operands are single "
         "letters or digits, operators + - * / % ^."},
        {"a+\x01#", 2, "  ^",
         "A control character is not part of an expression: operands are single letters or "
         "digits, operators + - * / % ^."},
        {"a#b#", 2, " ^",
         "# is the end marker, which the program adds itself: it cannot stand in an "
         "expression."},
        {"a+*b#", 3, " ^^",
         "An operator cannot follow an operator: + needs an operand or a ( "
         "after it."},
        {"ab#", 3, "^^",
         "Two operands side by side: operands are single letters or digits, so ab needs an "
         "operator between them."},
        {"a(b)#", 3, "^^",
         "A ( cannot follow an operand: put an operator between them, as in a*(."},
        {"(a)(b)#", 3, "  ^^", "A ( cannot follow a ): put an operator between them, as in )*(."},
        {"(a)b#", 3, "  ^^",
         "An operand cannot follow a ): put an operator between them, as in )*b."},
        {"(a+)#", 3, "  ^^", "A ) cannot follow an operator: + needs an operand or a ( after it."},
        {"a*#", 3, " ^^",
         "The expression cannot end with an operator: * needs an operand after it."},
        {"(-a)#", 3, "^^", "An operator cannot follow a (: there is no unary minus."},
        {"a*()#", 3, "  ^^", "Empty parentheses: a ( ) must hold an expression."},
        {"a*(#", 3, "  ^^", "The expression cannot end with a (: it is never closed."},
        {"((a)+(b#", 4, "     ^", "A ( that is never closed: every ( needs its ) after it."},
        {"a)+(b#", 5, " ^", "A ) with no ( before it."},
    };
    for (const auto &c : cases) {
        strcpy(niz, c.squeezed);
        ASSERT_EQ(syntax(), c.code) << c.squeezed;
        char out[explain_max], caret[80];
        explain_refusal({line_result::refused, c.code, fault}, niz, out, sizeof out);
        EXPECT_STREQ(out, c.sentence) << c.squeezed;
        caret_line(fault, caret, sizeof caret);
        EXPECT_STREQ(caret, c.caret) << c.squeezed;
    }
}

TEST(explain, LineTooLongHasNoCaret) {
    char out[explain_max], caret[80];
    explain_refusal({line_result::too_long}, "", out, sizeof out);
    EXPECT_STREQ(out, "The line is too long: it may hold 79 characters, and 78 once the blanks are "
                      "squeezed out.");
    caret_line({0, 0}, caret, sizeof caret);
    EXPECT_STREQ(caret, "");
}

// Every symbol stands on exactly one line of the table, with the two
// numbers prior gives it.
TEST(explain, PriorityTableFromPrior) {
    char t[priority_rows][priority_row_max];
    int n = priority_table(t);
    ASSERT_GE(n, 3);
    EXPECT_STREQ(t[0], "symbol        read  on stack");
    EXPECT_STREQ(t[n - 1], "read outranks top: push; otherwise pop");
    for (int i = 0; i < n; i++) EXPECT_LE(strlen(t[i]), 38u) << t[i];
    for (char c : std::string("#()+-*/%^")) {
        int found = 0;
        for (int i = 1; i < n - 1; i++) {
            std::string line = t[i], label = line.substr(0, 13);
            if (label.find(c) == std::string::npos) continue;
            found++;
            int read = -1, on_stack = -1;
            ASSERT_EQ(sscanf(t[i] + 13, "%d %d", &read, &on_stack), 2) << t[i];
            EXPECT_EQ(read, prior(c, 1)) << c;
            EXPECT_EQ(on_stack, prior(c, 2)) << c;
        }
        EXPECT_EQ(found, 1) << c;
    }
    EXPECT_STREQ(t[1], "# end marker     0         0");
    EXPECT_STREQ(t[4], "+ -              2         2");
}

} // namespace
