// The evaluation of the output tape on the value stack: the rebuilt
// expressions and their exact values, the actions one by one, and the
// sentences that explain them.
#include "convert_line.h"
#include "engine/engine.h"
#include "engine/evaluate.h"
#include "engine/explain_evaluate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Evaluates the tape that convert left, checking every action against the
// symbol it read and the depth of the value stack it leaves.
std::vector<evaluation_action> evaluate_tape() {
    std::vector<evaluation_action> actions;
    reset_evaluation();
    while (!evaluation_done()) {
        int depth = vdepth, at = int(p3 - buf);
        char symbol = *p3;
        evaluation_action a = evaluation_step();
        EXPECT_EQ(a.read, symbol);
        EXPECT_EQ(a.read_at, at);
        if (is_operand(symbol)) {
            EXPECT_EQ(a.kind, evaluation_kind::push) << symbol;
            EXPECT_EQ(vdepth, depth + 1);
        } else {
            EXPECT_EQ(a.kind, evaluation_kind::combine) << symbol;
            EXPECT_EQ(vdepth, depth - 1);
        }
        EXPECT_STREQ(vstack[vdepth - 1].text, a.pushed.text);
        EXPECT_EQ(int(strlen(a.pushed.text)), a.pushed.len);
        actions.push_back(a);
    }
    return actions;
}

std::string value_of(const entry &e) {
    char out[fraction_text_max];
    value_text(e, out, sizeof out);
    return out;
}

// Expressions, their rebuilt forms and values; the tape is read once, one
// action per symbol, and leaves one entry.
TEST(evaluate, RebuildsAndValues) {
    using af = arith_fault;
    const struct {
        const char *line, *rebuilt, *value;
        arith_fault fault;
    } cases[] = {
        {"a+b*c", "(a+(b*c))", "", af::none},
        {"(a+b)*c", "((a+b)*c)", "", af::none},
        {"a^b^c", "(a^(b^c))", "", af::none}, // the power groups to the right
        {"((a))", "a", "", af::none},
        {"3", "3", "3", af::none},
        {"1+2*3", "(1+(2*3))", "7", af::none},
        {"2^3^2", "(2^(3^2))", "512", af::none},
        {"8-3-2", "((8-3)-2)", "3", af::none},
        {"8/4/2", "((8/4)/2)", "1", af::none},
        {"7/2", "(7/2)", "7/2", af::none},
        {"1/3+1/6", "((1/3)+(1/6))", "1/2", af::none}, // reduced
        {"(0-7)%3", "((0-7)%3)", "-1", af::none},      // the sign of the dividend
        {"7%(0-3)", "(7%(0-3))", "1", af::none},
        {"2^(0-1)", "(2^(0-1))", "1/2", af::none},
        {"(0-2)^(0-1)", "((0-2)^(0-1))", "-1/2", af::none}, // the sign stays in the numerator
        {"(2-3)^(0-3)", "((2-3)^(0-3))", "-1", af::none},
        {"0^0", "(0^0)", "1", af::none},
        {"a+2*3", "(a+(2*3))", "", af::none}, // a letter: no value
        {"8/0", "(8/0)", "undefined", af::division_by_zero},
        {"8%0", "(8%0)", "undefined", af::division_by_zero},
        {"0^(0-1)", "(0^(0-1))", "undefined", af::division_by_zero},
        {"(7/2)%2", "((7/2)%2)", "undefined", af::remainder_of_fraction},
        {"4^(1/2)", "(4^(1/2))", "undefined", af::fractional_exponent},
        {"9^9^9", "(9^(9^9))", "too large", af::too_large},
        {"9^9^9^9", "(9^(9^(9^9)))", "too large", af::too_large},
        // Beside a letter, an undefined part still makes the whole undefined,
        // and it outweighs a part that is too large, on either side.
        {"1+2*3^4^5-6/7%8", "((1+(2*(3^(4^5))))-((6/7)%8))", "undefined",
         af::remainder_of_fraction},
        {"(1/0)+a", "((1/0)+a)", "undefined", af::division_by_zero},
        {"(9^9^9)+(1/0)", "((9^(9^9))+(1/0))", "undefined", af::division_by_zero},
        // The edges of 64 bits: 2^63 - 1 and -2^63 fit, 2^63 does not, and a
        // result is reduced before its size is judged.
        {"2^(9*7-1)-1+2^(9*7-1)", "(((2^((9*7)-1))-1)+(2^((9*7)-1)))", "9223372036854775807",
         af::none},
        {"2^(9*7)", "(2^(9*7))", "too large", af::too_large},
        {"0-2^(9*7-1)-2^(9*7-1)", "((0-(2^((9*7)-1)))-(2^((9*7)-1)))", "-9223372036854775808",
         af::none},
        {"1/2^(9*7-1)*2^(9*7-1)", "((1/(2^((9*7)-1)))*(2^((9*7)-1)))", "1", af::none},
    };
    for (const auto &c : cases) {
        convert(c.line);
        std::vector<evaluation_action> actions = evaluate_tape();
        EXPECT_EQ(int(actions.size()), int(p2 - buf)) << c.line; // one per symbol of the tape
        ASSERT_EQ(vdepth, 1) << c.line;
        const entry &e = vstack[0];
        EXPECT_STREQ(e.text, c.rebuilt) << c.line;
        EXPECT_EQ(value_of(e), c.value) << c.line;
        EXPECT_EQ(e.fault, c.fault) << c.line;
        EXPECT_TRUE(rebuilds(e.text, niz)) << c.line;
    }
}

// The values where a part is too large to show or holds a letter. A part
// is worked on while it fits 128 bits; past them its value is unknown, but
// an operator undefined whatever that value is stays undefined, and a
// result that does not depend on it is exact. An entry with a letter is
// undefined where no value of the letter could mend it, and otherwise has
// no value, never "too large".
TEST(evaluate, ValuesOfPartsTooLargeAndOfLetters) {
    using af = arith_fault;
    const struct {
        const char *line, *value;
        arith_fault fault;
        bool inherited;
    } cases[] = {
        // Undefined whatever the part too large.
        {"(9^9^9)/0", "undefined", af::division_by_zero, false},
        {"(9^9^9)%0", "undefined", af::division_by_zero, false},
        {"(9^9^9)%(1/2)", "undefined", af::remainder_of_fraction, false},
        {"(1/2)%(9^9^9)", "undefined", af::remainder_of_fraction, false},
        {"(9^9^9)^(1/2)", "undefined", af::fractional_exponent, false},
        {"0^(0-9^9^9)", "undefined", af::division_by_zero, false},
        {"2^((1/2)^(8*8*2))", "undefined", af::fractional_exponent, false}, // 1/2^128
        {"((1/2)^(8*8*2))%2", "undefined", af::remainder_of_fraction, false},
        // -2^63 fits.
        {"(0-2)^(9*7)", "-9223372036854775808", af::none, false},
        {"((0-2)^(9*7))/2", "-4611686018427387904", af::none, false},
        {"((0-2)^(9*7))%3", "-2", af::none, false},
        {"0-2^(9*7)", "-9223372036854775808", af::none, false},
        {"0-2^(9*7)-1", "too large", af::too_large, false},
        {"1/((0-2)^(9*7))", "too large", af::too_large, false}, // -1/2^63
        // Exact where the value fits, its parts within 128 bits.
        {"3^(8*5)/9", "1350851717672992089", af::none, false},
        {"2^(9*7)-1", "9223372036854775807", af::none, false},
        {"2^(9*7)", "too large", af::too_large, false},
        {"2^(9*7)*2", "too large", af::too_large, true},
        {"2^(9*7*2)/2^(9*9+9*4)", "512", af::none, false},
        {"(2^(9*7)+1/3)*3-2^(9*7)*3", "1", af::none, false},
        {"2^6+1/2^(8*5*3)+(2^6-1/2^(8*5*3))", "128", af::none, false},
        {"3^(9*9)/3^(9*9)", "too large", af::too_large, true}, // past 128 bits
        // Exact where the value does not depend on the part too large.
        {"(9^9^9)*0", "0", af::none, false},
        {"0*(9^9^9)", "0", af::none, false},
        {"0/(9^9^9)", "0", af::none, false},
        {"0^(9^9^9)", "0", af::none, false},
        {"1^(9^9^9)", "1", af::none, false},
        {"(9^9^9)^0", "1", af::none, false},
        {"(9^9^9)%1", "0", af::none, false},
        {"0%(9^9^9)", "0", af::none, false},
        {"(9^9^9)*1-(9^9^9)", "too large", af::too_large, true},
        {"(9^9^9)%2", "too large", af::too_large, true},
        {"(0-1)^(9^9^9)", "too large", af::too_large, true},
        // The divisor may be 0, so the value may be undefined.
        {"0/(9^9^9-9^9^9)", "too large", af::too_large, true},
        {"1/(9^9^9-9^9^9)*0", "too large", af::too_large, true},
        // Letters.
        {"a/0", "undefined", af::division_by_zero, false},
        {"a%(1/2)", "undefined", af::remainder_of_fraction, false},
        {"(1/2)%a", "undefined", af::remainder_of_fraction, false},
        {"a^(1/2)", "undefined", af::fractional_exponent, false},
        {"(1/0)+a", "undefined", af::division_by_zero, true},
        {"a+(9^9^9)/0", "undefined", af::division_by_zero, true},
        {"1/(a*0)", "undefined", af::division_by_zero, false},
        {"1/(a^0-1)", "undefined", af::division_by_zero, false},
        {"a+(9^9^9)", "", af::none, false},
        {"a*0", "", af::none, false},
        {"0/a", "", af::none, false},
        {"0^a", "", af::none, false},
        {"a%0%b", "undefined", af::division_by_zero, true},
        {"a/b", "", af::none, false},
        {"0^0", "1", af::none, false},
    };
    for (const auto &c : cases) {
        convert(c.line);
        reset_evaluation();
        while (!evaluation_done()) evaluation_step();
        ASSERT_EQ(vdepth, 1) << c.line;
        const entry &e = vstack[0];
        EXPECT_EQ(value_of(e), c.value) << c.line;
        EXPECT_EQ(e.fault, c.fault) << c.line;
        EXPECT_EQ(e.inherited, c.inherited) << c.line;
    }
}

// A sub-expression keeps its own value beside a letter.
TEST(evaluate, PartsKeepTheirValues) {
    convert("a+2*3");
    std::vector<evaluation_action> actions = evaluate_tape();
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(value_of(actions[3].pushed), "6");
    EXPECT_EQ(value_of(actions[4].pushed), "");
}

// The fully parenthesised form of an expression, by recursive descent
// over the usual grammar: + - below * / % below ^, ^ to the right.
struct reference {
    const char *s;
    std::string expression(int level) {
        std::string l = primary();
        while (int p = level_of(*s)) {
            if (p < level) break;
            char op = *s++;
            std::string r = expression(op == '^' ? p : p + 1);
            l = "(" + l + op + r + ")";
        }
        return l;
    }
    static int level_of(char c) {
        if (c == '+' || c == '-') return 1;
        if (c == '*' || c == '/' || c == '%') return 2;
        if (c == '^') return 3;
        return 0;
    }
    std::string primary() {
        if (*s != '(') return std::string(1, *s++);
        s++;
        std::string e = expression(1);
        s++; // the ')'
        return e;
    }
};

// A random well-formed expression of at most max characters.
std::string generate(std::mt19937 &rng, int max) {
    static const char operands[] = "ab7x0Q29", operators[] = "+-*/%^";
    std::string s;
    int open = 0;
    for (;;) {
        while (rng() % 4 == 0 && int(s.size()) + 2 * open + 4 <= max) s += '(', open++;
        s += operands[rng() % 8];
        while (open && rng() % 3 == 0) s += ')', open--;
        if (int(s.size()) + open + 2 > max || rng() % 8 == 0) break;
        s += operators[rng() % 6];
    }
    return s + std::string(size_t(open), ')');
}

// Over generated expressions up to the longest that fits, the value stack
// rebuilds what a parser of the grammar makes of the input.
TEST(evaluate, RebuildsWhatTheGrammarSays) {
    std::mt19937 rng(26);
    for (int k = 0; k < 2000; k++) {
        std::string line = generate(rng, k % 2 ? 77 : 15);
        ASSERT_LE(line.size(), 77u);
        convert(line.c_str());
        reset_evaluation();
        while (!evaluation_done()) evaluation_step();
        ASSERT_EQ(vdepth, 1) << line;
        reference r = {line.c_str()};
        EXPECT_EQ(vstack[0].text, r.expression(1)) << line;
        EXPECT_TRUE(rebuilds(vstack[0].text, niz)) << line;
    }
}

// The longest expressions fill the entries and the sentences to the brim,
// and nothing is cut.
TEST(evaluate, LongestExpressionFits) {
    std::string letters = "a", digits = "9", mixed = "(9/7)";
    for (int k = 0; k < 38; k++) letters += "^a", digits += k % 2 ? "/7" : "^9";
    while (mixed.size() < 71) mixed += "%(9/7)";
    mixed = "(" + mixed + ")^2/3"; // fractions of undefined remainders, then more
    for (const std::string &line : {letters, digits, mixed}) {
        ASSERT_LE(line.size(), 77u);
        convert(line.c_str());
        std::vector<evaluation_action> actions = evaluate_tape();
        ASSERT_EQ(vdepth, 1) << line;
        if (line == letters) {
            EXPECT_EQ(vstack[0].len, entry_text_max - 1);
            EXPECT_EQ(actions[38].kind, evaluation_kind::push); // all 39 on the stack at once
        }
        for (const evaluation_action &a : actions) {
            evaluation_sentences said;
            explain_evaluation_action(a, said);
            EXPECT_LT(strlen(said.text), size_t(evaluation_explain_max - 1)) << said.text;
            EXPECT_EQ(said.text[strlen(said.text) - 1], '.') << said.text;
        }
        char out[evaluation_explain_max];
        explain_evaluation_end(vstack[0], niz, out, sizeof out);
        EXPECT_LT(strlen(out), size_t(evaluation_explain_max - 1)) << out;
        EXPECT_EQ(out[strlen(out) - 1], '.') << out;
    }
}

// The sentence and the short form of the last action of each expression:
// pushes of a letter and of a digit, and a combination with a value,
// without one, and with each reason for having none.
TEST(evaluate, Sentences) {
    const struct {
        const char *line, *sentence, *brief;
    } cases[] = {
        {"a", "a is pushed on the value stack.", "push a"},
        {"3", "3 is pushed: its value is 3.", "push 3"},
        {"b*c", "b and c are popped, b*c is pushed.", "b*c"},
        {"2*3", "2 and 3 are popped, 2*3 is pushed: its value is 6.", "2*3 = 6"},
        {"a+2*3", "a and (2*3) are popped, a+(2*3) is pushed.", "a+(2*3)"},
        {"7/2", "7 and 2 are popped, 7/2 is pushed: its value is 7/2.", "7/2 = 7/2"},
        {"(0-7)%3", "(0-7) and 3 are popped, (0-7)%3 is pushed: its value is -1.", "(0-7)%3 = -1"},
        {"8/0", "8 and 0 are popped, 8/0 is pushed: its value is undefined: division by zero.",
         "8/0: undefined"},
        {"(7/2)%2",
         "(7/2) and 2 are popped, (7/2)%2 is pushed: its value is undefined: % is defined on "
         "integers only.",
         "(7/2)%2: undefined"},
        {"4^(1/2)",
         "4 and (1/2) are popped, 4^(1/2) is pushed: its value is undefined: the exponent is "
         "not an integer.",
         "4^(1/2): undefined"},
        {"9^9^9",
         "9 and (9^9) are popped, 9^(9^9) is pushed: its value is too large: it does not fit a "
         "64-bit numerator and denominator.",
         "9^(9^9): too large"},
        {"8/0+1",
         "(8/0) and 1 are popped, (8/0)+1 is pushed: its value is undefined, as is that of a "
         "part of it: division by zero.",
         "(8/0)+1: undefined"},
        {"a*(8/0)",
         "a and (8/0) are popped, a*(8/0) is pushed: its value is undefined, as is that of a "
         "part of it: division by zero.",
         "a*(8/0): undefined"},
        {"(9^9^9)+1",
         "(9^(9^9)) and 1 are popped, (9^(9^9))+1 is pushed: its value is too large, as is that "
         "of a part of it.",
         "(9^(9^9))+1: too large"},
        {"(9^9^9)/0",
         "(9^(9^9)) and 0 are popped, (9^(9^9))/0 is pushed: its value is undefined: division by "
         "zero.",
         "(9^(9^9))/0: undefined"},
        {"(9^9^9)*0", "(9^(9^9)) and 0 are popped, (9^(9^9))*0 is pushed: its value is 0.",
         "(9^(9^9))*0 = 0"},
    };
    for (const auto &c : cases) {
        convert(c.line);
        std::vector<evaluation_action> actions = evaluate_tape();
        ASSERT_FALSE(actions.empty());
        evaluation_sentences said;
        explain_evaluation_action(actions.back(), said);
        EXPECT_STREQ(said.text, c.sentence) << c.line;
        EXPECT_STREQ(said.brief, c.brief) << c.line;
    }
}

// The sentence at the end sets the last entry beside the squeezed input.
TEST(evaluate, EndSentence) {
    const struct {
        const char *line, *sentence;
    } cases[] = {
        {"a+b*c",
         "The value stack holds (a+(b*c)): the input a+b*c with its grouping made explicit."},
        {" ( a + b ) * c ",
         "The value stack holds ((a+b)*c): the input (a+b)*c with its grouping made explicit."},
        {"((a))", "The value stack holds a: the input ((a)) with its grouping made explicit."},
        {"1+2*3", "The value stack holds (1+(2*3)): the input 1+2*3 with its grouping made "
                  "explicit. Its value is 7."},
        {"8/0", "The value stack holds (8/0): the input 8/0 with its grouping made explicit. Its "
                "value is undefined: division by zero."},
        {"9^9^9", "The value stack holds (9^(9^9)): the input 9^9^9 with its grouping made "
                  "explicit. Its value is too large: it does not fit a 64-bit numerator and "
                  "denominator."},
    };
    for (const auto &c : cases) {
        convert(c.line);
        evaluate_tape();
        ASSERT_EQ(vdepth, 1);
        char out[evaluation_explain_max];
        explain_evaluation_end(vstack[0], niz, out, sizeof out);
        EXPECT_STREQ(out, c.sentence) << c.line;
    }
    // An entry that lost a group of the input is told apart.
    entry wrong = {};
    strcpy(wrong.text, "(a+(b*c))");
    wrong.len = int(strlen(wrong.text));
    char out[evaluation_explain_max];
    explain_evaluation_end(wrong, "(a+b)*c#", out, sizeof out);
    EXPECT_STREQ(out, "The value stack holds (a+(b*c)), which does not rebuild the input (a+b)*c.");
}

TEST(evaluate, RebuildsComparesOrderAndGroups) {
    const struct {
        const char *text, *squeezed;
        bool rebuilds;
    } cases[] = {
        {"(a+(b*c))", "a+b*c#", true},
        {"((a+b)*c)", "(a+b)*c#", true},
        {"(a+b)", "a+b", true}, // the end marker is optional
        {"a", "((a))#", true},
        {"((a+b)+c)", "((a+b))+c#", true},
        {"(a+(b*c))", "(a+b)*c#", false}, // the group (a+b) is lost
        {"(a+b)", "a-b#", false},
        {"(a+b)", "a+b+c#", false},
        {"(a+b", "a+b#", false},
        {"()", "#", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rebuilds(c.text, c.squeezed), c.rebuilds) << c.text << " against " << c.squeezed;
}

// Each evaluation starts afresh: nothing of the last line is left.
TEST(evaluate, ResetEmptiesTheStack) {
    convert("a+b");
    evaluate_tape();
    convert("c");
    std::vector<evaluation_action> actions = evaluate_tape();
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(vdepth, 1);
    EXPECT_STREQ(vstack[0].text, "c");
}

} // namespace
