// The sentences that explain the conversion and the syntax errors, and the
// table of priorities.
#include "console/model/screen.h"
#include "engine/explain.h"
#include "engine/sentence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Sets up the state before one action: the input from the symbol to read
// on, and the stack from its bottom.
void state(const char *input, const char *stack_from_bottom) {
    // niz is filled before reset_buffers runs, and the stack is built after it, so every test
    // starts from fresh buffers whatever the test before it left behind.
    strcpy(niz, input);
    reset_buffers();
    // The first character of stack_from_bottom is skipped, because the end marker at the bottom is
    // already in place after reset_buffers; the rest goes on with ++sp, so the last character ends
    // on top. "#(+" pushes ( and then +. The string must therefore hold at least its leading #: an
    // empty one would send s past the terminator.
    for (const char *s = stack_from_bottom + 1; *s; s++) *++sp = *s;
}

// One action from a given state, explained: the sentence must name the
// symbols, each set apart from its priority, the priorities that step
// compared, and the rule behind it; a pop, that the symbol read stays.
TEST(explain, EveryKindOfAction) {
    // Each input starts at the symbol to be read, and each stack string ends with its top. So
    // "-c#" over "#+" is a - read with a + on top: 2 against 2, not above, hence a pop.
    const struct {
        const char *input, *stack, *sentence, *brief;
    } cases[] = {
        {"b#", "#+", "b is an operand: it goes straight to the tape.", "b to the tape"},
        {")#", "#(",
         "The ) read meets the ( on top of the stack: both are dropped, and neither goes to the "
         "tape.",
         "drop ( and )"},
        {"*c#", "#+",
         "The symbol read, *, has priority 3; the top of the stack, +, has 2. 3 is above 2: * is "
         "pushed.",
         "push * (3 > 2)"},
        {"+b#", "#",
         "The symbol read, +, has priority 2; the top of the stack, the end marker #, has 0. 2 "
         "is above 0: + is pushed.",
         "push + (2 > 0)"},
        {"+b#", "#(",
         "The symbol read, +, has priority 2; the top of the stack, (, has 1. 2 is above 1: + is "
         "pushed. Every operator is pushed onto a (.",
         "push + (2 > 1)"},
        {"(a)#", "#(",
         "The symbol read, (, has priority 6; the top of the stack, (, has 1. 6 is above 1: ( is "
         "pushed. A ( is always pushed.",
         "push ( (6 > 1)"},
        {"^c#", "#^",
         "The symbol read, ^, has priority 5; the top of the stack, ^, has 4. 5 is above 4: ^ is "
         "pushed. The power groups to the right: the later ^ is done first.",
         "push ^ (5 > 4)"},
        {"-c#", "#+",
         "The symbol read, -, has priority 2; the top of the stack, +, has 2. 2 is not above 2: "
         "+ is popped to the tape, and - stays to meet the new top. Equal priorities: the left "
         "one goes first.",
         "pop + to the tape (2 <= 2)"},
        {"-c#", "#-",
         "The symbol read, -, has priority 2; the top of the stack, -, has 2. 2 is not above 2: "
         "- is popped to the tape, and the - read stays to meet the new top. Equal priorities: "
         "the left one goes first.",
         "pop - to the tape (2 <= 2)"},
        {"+c#", "#*",
         "The symbol read, +, has priority 2; the top of the stack, *, has 3. 2 is not above 3: "
         "* is popped to the tape, and + stays to meet the new top.",
         "pop * to the tape (2 <= 3)"},
        {")#", "#(+",
         "The symbol read, ), has priority 1; the top of the stack, +, has 2. 1 is not above 2: "
         "+ is popped to the tape, and ) stays to meet the new top. A ) pops down to its (.",
         "pop + to the tape (1 <= 2)"},
        {"#", "#^",
         "The symbol read, the end marker #, has priority 0; the top of the stack, ^, has 4. 0 "
         "is not above 4: ^ is popped to the tape, and # stays to meet the new top. The end "
         "marker pops all that is left.",
         "pop ^ to the tape (0 <= 4)"},
        {"#", "#(",
         "The symbol read, the end marker #, has priority 0; the top of the stack, (, has 1. 0 "
         "is not above 1: ( is popped, with no trace on the tape, and # stays to meet the new "
         "top. The end marker pops all that is left.",
         "pop (, no trace (0 <= 1)"},
    };
    for (const auto &c : cases) {
        state(c.input, c.stack);
        // step has already changed the stack when the sentence is made, yet the sentence must
        // speak of the state before the action: for "+c#" over "#*" it still names * as the top,
        // although * has been popped by then.
        action a = step();
        sentences out;
        explain_action(a, out);
        // EXPECT_STREQ compares the characters and not the addresses of the arrays. As it is not
        // an ASSERT, one wrong wording does not hide the cases after it, and the input and stack
        // printed with it tell which case failed.
        EXPECT_STREQ(out.text, c.sentence) << c.input << " over " << c.stack;
        EXPECT_STREQ(out.brief, c.brief) << c.input << " over " << c.stack;
    }
}

// The steps of a conversion are numbered, so that two steps alike never
// look like one; the short form names the symbol read.
TEST(explain, NumberedSteps) {
    state("*c#", "#+");
    action a = step();
    sentences out;
    // The step number and the total are simply handed in; nothing here runs a conversion of 15
    // steps. The text is the plain sentence behind "Step 7 of 15: ", while the short form puts the
    // symbol read between the number and the action.
    explain_step(a, 7, 15, out);
    EXPECT_STREQ(out.text, "Step 7 of 15: The symbol read, *, has priority 3; the top of the "
                           "stack, +, has 2. 3 is above 2: * is pushed.");
    EXPECT_STREQ(out.brief, "Step 7 of 15, * read: push * (3 > 2)");
    // A fresh state is needed, since the step above has pushed * and moved on in the input. The
    // same out is used again, so the second explanation must replace the first and not add to it.
    state("#", "#+");
    a = step();
    explain_step(a, 9, 9, out);
    EXPECT_STREQ(out.brief, "Step 9 of 9, the end marker # read: pop + to the tape (0 <= 2)");
}

// Where the whole sentence takes more than two rows, a pop and a push say
// in one that fits them the priorities, what happens, and the lesson.
TEST(explain, TwoRowSentences) {
    // The cases cover each lesson that has a wording of its own: equal priorities, the higher one
    // first, a ) popping to its (, the end marker and the power. With - over - the ending differs,
    // "the - read stays", because a bare "- stays" would not tell which of the two is meant.
    const struct {
        const char *input, *stack, *two_rows;
    } cases[] = {
        {"/c#", "#*",
         "Step 9 of 9: / read has 3, * on top has 3: not above, so * is popped to the tape; "
         "equal priorities, the left one goes first; / stays to meet the new top."},
        {"-c#", "#-",
         "Step 9 of 9: - read has 2, - on top has 2: not above, so - is popped to the tape; "
         "equal priorities, the left one goes first; the - read stays."},
        {"+c#", "#*",
         "Step 9 of 9: + read has 2, * on top has 3: not above, so * is popped to the tape; the "
         "higher priority goes first; + stays to meet the new top."},
        {")#", "#(+",
         "Step 9 of 9: ) read has 1, + on top has 2: not above, so + is popped to the tape; a ) "
         "pops down to its (; ) stays to meet the new top."},
        {"#", "#^",
         "Step 9 of 9: # read has 0, ^ on top has 4: not above, so ^ is popped to the tape; the "
         "end marker pops all that is left; # stays to meet the new top."},
        {"^c#", "#^",
         "Step 9 of 9: ^ read has 5, ^ on top has 4: above, so ^ is pushed; the power groups to "
         "the right: the later ^ is done first."},
    };
    for (const auto &c : cases) {
        state(c.input, c.stack);
        sentences out;
        // The numbers 9 and 9 are fixed, so every expected sentence has the same start whatever
        // the state.
        explain_step(step(), 9, 9, out);
        EXPECT_STREQ(out.two_rows, c.two_rows) << c.input << " over " << c.stack;
    }
}

// The action records where it read: a pop reads the same symbol again.
TEST(explain, ActionKnowsWhereItRead) {
    // Traced: a, b and c go to the tape from 0, 2 and 4; + at 1 is pushed on the end marker and *
    // at 3 on the + (3 > 2). The # at 5 then pops * and, read again, pops +. That makes seven
    // actions for six symbols, and the reason 5 stands twice in the list.
    state("a+b*c#", "#");
    const int want[] = {0, 1, 2, 3, 4, 5, 5};
    for (int at : want) {
        // Checked before each step, so that a conversion that ends too early stops the test there
        // and no step is taken past its end.
        ASSERT_FALSE(conversion_done());
        EXPECT_EQ(step().read_at, at);
    }
    // With * and + popped, # is read over the # at the bottom, which ends the conversion without
    // an eighth action.
    EXPECT_TRUE(conversion_done());
}

// Every symbol read over every symbol on the stack: no sentence is cut,
// numbered as the last step of the longest conversion, and the short form
// fits a row of the narrowest terminal.
TEST(explain, NoSentenceIsCut) {
    // The pairs are set up directly, without the syntax check, so some of them, such as a ) over
    // the end marker, could not come from an accepted line. Their sentences must fit all the same.
    // The ) is missing from the inner list because it never stands on the stack.
    for (char r : std::string("a)(+-*/%^#"))
        for (char t : std::string("#(+-*/%^")) {
            // This pair is dropped, neither pushed nor popped; its wording is compared in full in
            // EveryKindOfAction.
            if (r == ')' && t == '(') continue;
            char input[] = {r, '#', 0}, stack_[] = {'#', t, 0};
            // state skips the first character of the stack, so "##" would put a second end marker
            // on it. For t equal to # the stack is therefore "#" alone.
            state(input, t == '#' ? "#" : stack_);
            action a = step();
            sentences out;
            // most_actions as both the step and the total gives the longest number that can stand
            // before the sentence, so a shorter conversion has more room than is tested here.
            explain_step(a, most_actions, most_actions, out);
            // A text cut at explain_max has explain_max - 1 characters before its terminator, so a
            // length of exactly that could be either a full fit or a cut. Asking for strictly less
            // leaves no doubt.
            EXPECT_LT(strlen(out.text), size_t(explain_max - 1)) << r << " over " << t;
            // The full stop is the second sign of an uncut sentence: it comes last, so it would be
            // the first thing lost.
            EXPECT_EQ(out.text[strlen(out.text) - 1], '.') << out.text;
            EXPECT_LE(strlen(out.brief), 80u) << out.brief;
            // The shorter whole sentence fits two rows of 80 columns.
            EXPECT_LE(strlen(out.two_rows), 160u) << out.two_rows;
            EXPECT_EQ(out.two_rows[strlen(out.two_rows) - 1], '.') << out.two_rows;
            // The same action is explained again, now without its number. The limit of 30 is for
            // the bare action: "pop + to the tape (1 <= 2)" takes 26.
            explain_action(a, out);
            EXPECT_LE(strlen(out.brief), 30u) << out.brief;
        }
}

// A sentence goes only as far as the buffer allows, and stays terminated,
// cut inside a word, a symbol and a number alike.
TEST(explain, ShortBufferCutsTheSentence) {
    // The text has 20 characters, so n = 21 is the first size that holds it with its terminator.
    // The loop runs to 22 to see that a spare byte changes nothing, and starts at 1, where only
    // the terminator fits and the result is empty.
    const std::string whole = "push * (3 > 2) is 17";
    for (int n = 1; n <= int(whole.size()) + 2; n++) {
        char cut[32];
        // The x bytes make a missing terminator visible: without one, the comparison would run on
        // into them. They also keep a result of the last round from passing for one of this round.
        memset(cut, 'x', sizeof cut);
        // n counts the terminator, so at most n - 1 characters of text are kept. At n = 20 the
        // last call can write only the 1 of 17.
        sentence s(cut, n);
        // All the calls are made at every n, also those after the buffer is full: these must add
        // nothing and leave the terminator where it is. The pieces join up to whole, so any prefix
        // of whole is the right answer for its n.
        s.text("push ");
        s.symbol('*');
        s.add(" (%d > %d)", 3, 2);
        s.text(" is ");
        s.number(17);
        EXPECT_EQ(cut, whole.substr(0, size_t(n - 1))) << n;
    }
}

// Why the check refused a line, and the caret under the fault, checked
// through the syntax check itself. Every sentence says how to mend the
// line; "there is no unary minus" only of a minus; a # typed inside the
// line is named as the end marker that may not be typed.
TEST(explain, SyntaxErrors) {
    // Each line is as the check sees it, without blanks and with the end marker added. In these
    // cases code 1 is a bad first symbol, 2 a character that may not stand there, 3 two neighbours
    // that do not go together, 4 a ( never closed and 5 a ) that closes nothing. The caret string
    // is the fault's offset in blanks, then its width: " ^^" for "a+*b#" is offset 1, width 2. In
    // "((a)+(b#" two are left open, and the later one, at offset 5, is marked.
    const struct {
        const char *squeezed;
        int code;
        const char *caret, *sentence;
    } cases[] = {
        {"-a#", 1, "^",
         "An expression cannot start with an operator: there is no unary minus. Put a 0 before "
         "it, so that it stands between operands."},
        {"+a#", 1, "^",
         "An expression cannot start with an operator: there is no unary plus. Put a 0 before "
         "it, so that it stands between operands."},
        {"*a#", 1, "^",
         "An expression cannot start with an operator: * needs an operand before it. Put an "
         "operand before it, or remove it."},
        {")a#", 1, "^",
         "An expression cannot start with a ): it starts with an operand or a (. Remove the ), "
         "or add a ( before it."},
        {"##", 1, "^",
         "# is the end marker, which the program adds itself: it may not be typed. Remove it "
         "from the line."},
        {"=a#", 1, "^",
         "= is not part of an expression: operands are single letters or digits, operators "
         "+ - * / % ^. Remove it."},
        {"a=b#", 2, " ^",
         "= is not part of an expression: operands are single letters or digits, operators "
         "+ - * / % ^. Remove it."},
        {"a+\xe4#", 2, "  ^",
         "A character outside plain ASCII is not part of an expression: operands are single "
         "letters or digits, operators + - * / % ^. Remove it."},
        {"a+\x01#", 2, "  ^",
         "A control character is not part of an expression: operands are single letters or "
         "digits, operators + - * / % ^. Remove it."},
        {"a#b#", 2, " ^",
         "# is the end marker, which the program adds itself: it may not be typed. Remove it "
         "from the line."},
        {"a+(#b)#", 3, "  ^^",
         "# is the end marker, which the program adds itself: it may not be typed. Remove it "
         "from the line."},
        {"a+#b#", 3, " ^^",
         "# is the end marker, which the program adds itself: it may not be typed. Remove it "
         "from the line."},
        {"a+*b#", 3, " ^^",
         "An operator cannot follow an operator: * needs an operand before it. Put an operand "
         "between + and *, or remove one of them."},
        {"a*-b#", 3, " ^^",
         "An operator cannot follow an operator: there is no unary minus. Put an operand "
         "between * and -, or remove one of them."},
        {"ab#", 3, "^^",
         "Two operands side by side: operands are single letters or digits, so ab needs an "
         "operator between them, as in a*b."},
        {"a(b)#", 3, "^^",
         "A ( cannot follow an operand: put an operator between them, as in a*(."},
        {"(a)(b)#", 3, "  ^^", "A ( cannot follow a ): put an operator between them, as in )*(."},
        {"(a)b#", 3, "  ^^",
         "An operand cannot follow a ): put an operator between them, as in )*b."},
        {"(a+)#", 3, "  ^^",
         "A ) cannot follow an operator: + needs an operand after it. Add one, or remove the +."},
        {"a*#", 3, " ^^",
         "The expression cannot end with an operator: * needs an operand after it. Add one, or "
         "remove the *."},
        {"(-a)#", 3, "^^",
         "An operator cannot follow a (: there is no unary minus. Put a 0 before it, as in (0-."},
        {"(*a)#", 3, "^^",
         "An operator cannot follow a (: * needs an operand before it. Put an operand between "
         "them, or remove the *."},
        {"a*()#", 3, "  ^^",
         "Empty parentheses: a ( ) must hold an expression. Put one between them, or remove "
         "both."},
        {"a*(#", 3, "  ^^",
         "The expression cannot end with a (: it is never closed. Remove it, or add an operand "
         "and a ) after it."},
        {"((a)+(b#", 4, "     ^",
         "A ( that is never closed: every ( needs its ) after it. Add the ), or remove the (."},
        {"a)+(b#", 5, " ^", "This ) closes nothing: remove it or add a ( before it."},
    };
    for (const auto &c : cases) {
        // syntax reads the line from niz and leaves the place of the fault in the global fault,
        // which is used below for both the sentence and the caret. The order is therefore fixed:
        // fill niz, check, explain.
        strcpy(niz, c.squeezed);
        // An ASSERT, because with another code the fault would belong to another kind of error and
        // everything compared after it would mislead.
        ASSERT_EQ(syntax(), c.code) << c.squeezed;
        sentences said;
        char caret[80];
        explain_refusal({line_result::refused, c.code, fault}, niz, said);
        const char *out = said.text;
        EXPECT_STREQ(out, c.sentence) << c.squeezed;
        // The short form for a single row of 80 columns, a whole sentence.
        EXPECT_GT(strlen(said.brief), 20u) << c.squeezed;
        EXPECT_LE(strlen(said.brief), 80u) << said.brief;
        EXPECT_EQ(said.brief[strlen(said.brief) - 1], '.') << said.brief;
        // The same fault that went into the sentence is drawn as the caret, so text and mark
        // cannot be tested against different places.
        caret_line(fault, caret, sizeof caret);
        EXPECT_STREQ(caret, c.caret) << c.squeezed;
        // Tested in both directions: a line with a minus must get the phrase and a line without
        // one must not. This holds because in each case above that has a minus, the minus is
        // itself the misplaced operator; a new case with a harmless minus, as in "a-*b#", would
        // not fit this check.
        EXPECT_EQ(std::string(out).find("unary minus") != std::string::npos,
                  strchr(c.squeezed, '-') != nullptr)
            << c.squeezed;
    }
}

TEST(explain, LineTooLongHasNoCaret) {
    sentences said;
    char caret[80];
    // Only the kind of result is given; the code and the fault keep their default values, and the
    // line is empty, since this sentence depends on neither.
    explain_refusal({line_result::too_long}, "", said);
    EXPECT_STREQ(said.text, "The line is too long: it may hold 79 characters, and 78 once the "
                            "blanks are squeezed out. Shorten it.");
    EXPECT_STREQ(said.brief,
                 "Too long: 79 characters at most, 78 once the blanks are gone. Shorten it.");
    // A fault of width 0 must give an empty string, not blanks and not a single caret.
    caret_line({0, 0}, caret, sizeof caret);
    EXPECT_STREQ(caret, "");
}

// Practice: the question, what became of the prediction, why a wrong one
// is wrong (for a push or a pop, the priorities against it), the score.
TEST(explain, Practice) {
    sentences out;
    state("(a)#", "#");
    action first = next_action();
    // The first question spells out what each key means, while the one for step 4 below gives only
    // the letters. The numbers are again the caller's: "(a)#" does not itself take five actions.
    explain_question(first, 1, 5, out);
    EXPECT_STREQ(out.text, "Step 1 of 5: the symbol read is (; the stack holds only the end "
                           "marker #, and the tape is empty. Next: t to the tape, p push, o pop, "
                           "or d drop both?");
    EXPECT_STREQ(out.brief, "Step 1 of 5: ( read, # on top. t tape, p push, o pop, d drop?");
    state("#", "#+");
    action pop = next_action();
    explain_question(pop, 4, 4, out);
    EXPECT_STREQ(out.text, "Step 4 of 4: the symbol read is the end marker #, the top of the "
                           "stack +. t, p, o or d?");
    EXPECT_STREQ(out.brief, "Step 4 of 4: # read, + on top. t p o d?");
    explain_judged(pop, true, out);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with "Right: " and the usual sentence. The rest of that sentence is compared in
    // EveryKindOfAction.
    EXPECT_EQ(std::string(out.text).rfind("Right: The symbol read, the end marker #,", 0), 0u)
        << out.text;
    // When the prediction was not right, the short form is the usual one for the action, put
    // between "The answer: " and a full stop.
    explain_judged(pop, false, out);
    EXPECT_STREQ(out.brief, "The answer: pop + to the tape (0 <= 2).");

    // In each case the guess differs from the action that is due. The reason depends on both: a
    // push is refused because of the operand in "a#" but because of the priorities in "+a#" over
    // "#*", where 2 is not above 3. A wrong drop has two long reasons, by whether a ) is read, but
    // a single short one.
    const struct {
        const char *input, *stack;
        action_kind guess;
        const char *why, *brief;
    } wrong[] = {
        {"a#", "#", action_kind::push,
         "Not a push: a is an operand, and an operand never goes onto the stack.",
         "Not a push: a is an operand."},
        {"a#", "#+", action_kind::pop,
         "Not a pop: a is an operand: it goes straight to the tape, and nothing is popped.",
         "Not a pop: a goes to the tape, no pop."},
        {"+a#", "#", action_kind::to_tape,
         "Not to the tape: only an operand goes straight to the tape, and + is not one.",
         "Not to the tape: + is no operand."},
        {"+a#", "#*", action_kind::push,
         "Not a push: the symbol read, +, has priority 2, and the top of the stack, *, has 3: 2 "
         "is not above 3.",
         "Not a push: 2 <= 3."},
        {"*a#", "#+", action_kind::pop,
         "Not a pop: the symbol read, *, has priority 3, and the top of the stack, +, has 2: 3 "
         "is above 2.",
         "Not a pop: 3 > 2."},
        {")#", "#(", action_kind::pop,
         "Not a pop: a ) that meets a ( on top of the stack is dropped with it.",
         "Not a pop: ) on ( drops both."},
        {")#", "#(+", action_kind::pair_dropped,
         "Not a drop: the ) meets + on top of the stack, not a (.", "Not a drop: no ) on a (."},
        {"b#", "#(", action_kind::pair_dropped,
         "Not a drop: only a ) is dropped, with the ( it meets on top of the stack, and b is "
         "read.",
         "Not a drop: no ) on a (."},
    };
    for (const auto &c : wrong) {
        state(c.input, c.stack);
        action next = next_action();
        explain_wrong(c.guess, next, out);
        // The table holds only the reason; the invitation to try again is the same for every guess
        // and is added here, in one wording for the text and another for the short form.
        EXPECT_EQ(std::string(out.text),
                  std::string(c.why) + " Try again, or press Space for the answer.")
            << c.input << " over " << c.stack;
        EXPECT_EQ(std::string(out.brief), std::string(c.brief) + " Again: t p o d, or Space.")
            << c.input << " over " << c.stack;
    }
    explain_score(7, 9, out);
    EXPECT_STREQ(out.text, "You predicted 7 of the 9 actions right the first time.");
    EXPECT_STREQ(out.brief, "7 of 9 predicted right");
}

// Every symbol stands on exactly one line of the table, with the two
// numbers prior gives it, but for the ) that never stands on the stack; the
// rule names the two meetings that decide otherwise.
TEST(explain, PriorityTableFromPrior) {
    char t[priority_rows][priority_row_max];
    // priority_table fills the rows and returns how many it used, which may be fewer than
    // priority_rows; only the first n may be read.
    int n = priority_table(t);
    // An ASSERT, because the rows n - 2 and n - 1 are read next: with n below 2 the index would be
    // negative. Four is the heading, at least one line of symbols and the two lines of the rule.
    ASSERT_GE(n, 4);
    EXPECT_STREQ(t[0], "symbol        read  on stack");
    EXPECT_STREQ(t[n - 2], "read outranks top: push; otherwise pop");
    EXPECT_STREQ(t[n - 1], "except: ) on ( drops both, # on # ends");
    // Both lines of the rule are exactly 38 characters long, so neither has room for another
    // letter.
    for (int i = 0; i < n; i++) EXPECT_LE(strlen(t[i]), 38u) << t[i];
    for (char c : std::string("#()+-*/%^")) {
        int found = 0;
        // The heading and the two lines of the rule are left out: the rule names ), ( and # too,
        // and these would be counted as found a second time.
        for (int i = 1; i < n - 2; i++) {
            // The first 13 characters are the label, just the length of "# end marker " with its
            // blank. Searching the label alone matters for the -, which also stands at the end of
            // the ) row as the sign for no priority.
            std::string line = t[i], label = line.substr(0, 13);
            if (label.find(c) == std::string::npos) continue;
            found++;
            // Both start at -1, so that a number that could not be read fails the comparison with
            // prior and is not taken for a 0, which is a real priority of the end marker.
            int read = -1, on_stack = -1;
            int numbers = sscanf(t[i] + 13, "%d %d", &read, &on_stack);
            // The second argument of prior selects the column: 1 for the symbol as it is read, 2
            // for the same symbol on the stack. For ^ these are 5 and 4, which is why a later ^ is
            // pushed on an earlier one.
            EXPECT_EQ(read, prior(c, 1)) << c;
            if (c == ')') {
                // sscanf gets the 1 and then stops at the lone -, which is no number, so it
                // reports one value and on_stack stays at -1.
                EXPECT_EQ(numbers, 1) << t[i];
                EXPECT_EQ(line.back(), '-') << t[i];
            } else {
                EXPECT_EQ(numbers, 2) << t[i];
                EXPECT_EQ(on_stack, prior(c, 2)) << c;
            }
        }
        // Neither missing nor repeated: 0 would mean a symbol without a row, 2 one that stands in
        // two rows, perhaps with different numbers.
        EXPECT_EQ(found, 1) << c;
    }
    // Three rows compared letter by letter fix the spacing, which sscanf passes over. The last of
    // them shows that symbols with the same two priorities share a row.
    EXPECT_STREQ(t[1], "# end marker     0         0");
    EXPECT_STREQ(t[3], ")                1         -");
    EXPECT_STREQ(t[4], "+ -              2         2");
}

} // namespace
