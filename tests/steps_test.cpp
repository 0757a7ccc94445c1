// The answer key in Markdown, through the built program: its stack and tape
// columns against the trace screens of the plain display for the same lines,
// the result against the summary, and the errors with their message and
// caret.
#include "tests/support/program.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cell's text as Markdown shows it: a code span's inside, or prose with
// its backslash escapes taken out.
std::string unquoted(std::string s) {
    s = trimmed(s);
    if (s.size() >= 2 && s.front() == '`' && s.back() == '`') return s.substr(1, s.size() - 2);
    std::string shown;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '\\' && i + 1 < s.size() && ispunct((unsigned char)s[i + 1])) i++;
        shown += s[i];
    }
    return shown;
}

// A trace line of a screen: the stack and the tape on the lowest row of the
// trace window that holds one (every trace line shows at least '#').
std::pair<std::string, std::string> trace_line(const std::vector<std::string> &screen) {
    for (int y = 23; y >= 8; y--) {
        std::string row = screen[size_t(y - 1)];
        if (row.empty()) continue;
        row.resize(80, ' ');
        return {trimmed(row.substr(0, 40)), trimmed(row.substr(40))};
    }
    return {};
}

// Text as a Markdown code span shows it.
std::string code_span(const std::string &text) { return '`' + text + '`'; }

// The heading of exercise n: the expression without its end marker.
std::string exercise(int n, const std::string &squeezed) {
    std::string e = squeezed.back() == '#' ? squeezed.substr(0, squeezed.size() - 1) : squeezed;
    return "Exercise " + std::to_string(n) + ": " + code_span(e);
}

// One section of the document: its heading and the lines under it.
struct section {
    std::string heading;
    std::vector<std::string> body;
};

// The sections of a document, the worked example left out: tests of its
// own check it.
std::vector<section> sections(const std::string &doc) {
    std::vector<section> s;
    bool example = false;
    for (const std::string &line : lines_of(doc)) {
        if (line.rfind("## ", 0) == 0) {
            example = line.rfind("## Example: ", 0) == 0;
            if (!example) s.push_back({line.substr(3), {}});
        } else if (!s.empty() && !example) {
            s.back().body.push_back(line);
        }
    }
    return s;
}

// Whether a line is a row of a table's body: its first cell, the step, a
// number, right-aligned.
bool is_body_row(const std::string &line) {
    size_t at = line.find_first_not_of(' ', 1);
    return line[0] == '|' && at != std::string::npos && isdigit((unsigned char)line[at]);
}

// The cells of the table rows of a section, without the heading rows.
std::vector<std::vector<std::string>> table_rows(const section &s) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string &line : s.body) {
        if (!is_body_row(line)) continue;
        std::vector<std::string> cells;
        for (size_t at = 1; at < line.size();) {
            size_t bar = line.find('|', at);
            cells.push_back(unquoted(line.substr(at, bar - at)));
            at = bar + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

outcome steps(const std::string &input, std::vector<std::string> args = {}) {
    args.insert(args.begin(), "--steps");
    return run_program(input, nullptr, args);
}

TEST(steps, AgreeWithTheTraceScreens) {
    const char *expressions[] = {
        "(a+b)*c",           "a", "a-b-c", "a^b^c", "a*(b+c)/d%e", "((a))",
        "a+b*c^d^e-f/g%h",   // more actions than the trace window has rows
        "((a+b)*(c-d))^e^f", // more again, and the power to the right
        " x * ( y - 7 ) ",
    };
    for (const char *e : expressions) {
        const std::string line = std::string(e) + "\n";
        auto r = steps(line);
        ASSERT_EQ(r.status, 0) << e;
        EXPECT_EQ(r.err, "") << e;
        auto s = sections(r.out);
        ASSERT_EQ(s.size(), 2u) << r.out; // the priorities, the expression
        EXPECT_EQ(s[0].heading, "Priorities");
        auto screens = plain_screens(line);
        ASSERT_GE(screens.size(), 2u) << e;
        EXPECT_EQ(s[1].heading, exercise(1, screens[0][3].substr(19))) << e; // row 4
        auto rows = table_rows(s[1]);
        ASSERT_EQ(rows.size(), screens.size() - 1) << e << ": a row per key wait of the trace";
        for (size_t i = 0; i < rows.size(); i++) {
            ASSERT_EQ(rows[i].size(), 5u) << e;
            EXPECT_EQ(rows[i][0], std::to_string(i + 1)) << e;
            auto [stack, tape] = trace_line(screens[i]);
            EXPECT_EQ(rows[i][3], stack) << e << ", step " << i + 1;
            EXPECT_EQ(rows[i][4], tape) << e << ", step " << i + 1;
        }
        // The result is what the summary shows after "   notation ipn:".
        std::string notation = trimmed(screens.back()[24].substr(16, 55));
        bool found = false;
        for (const std::string &l : s[1].body)
            found = found || l == "Inverse Polish notation: `" + notation + "`";
        EXPECT_TRUE(found) << e << " has no result " << notation;
    }
}

// The symbol read and the action of each row, for one expression whole.
TEST(steps, ReadAndActionColumns) {
    auto rows = table_rows(sections(steps("a-b^c^d\n").out)[1]);
    const std::vector<std::vector<std::string>> want = {
        {"1", "a", "a to the tape", "#", "a"},
        {"2", "-", "push - (2 > 0)", "#-", "a"},
        {"3", "b", "b to the tape", "#-", "ab"},
        {"4", "^", "push ^ (5 > 2)", "#-^", "ab"},
        {"5", "c", "c to the tape", "#-^", "abc"},
        {"6", "^", "push ^ (5 > 4)", "#-^^", "abc"},
        {"7", "d", "d to the tape", "#-^^", "abcd"},
        {"8", "#", "pop ^ to the tape (0 <= 4)", "#-^", "abcd^"},
        {"9", "#", "pop ^ to the tape (0 <= 4)", "#-", "abcd^^"},
        {"10", "#", "pop - to the tape (0 <= 2)", "#", "abcd^^-"},
    };
    EXPECT_EQ(rows, want);
}

// A refused line: the message exactly as row 5 shows it, the squeezed
// expression as row 4 shows it with the caret under the fault in a code
// block, a table of blank rows as the worksheet has, and why.
TEST(steps, ErrorsWithMessageAndCaret) {
    const struct {
        const char *line, *squeezed, *caret;
        size_t rows; // a symbol each, and an operator twice
    } cases[] = {
        {"a + * b", "a+*b#", " ^^", 6}, {"-a", "-a#", "^", 3},
        {"a)+(b", "a)+(b#", " ^", 6},   {"((a)+(b", "((a)+(b#", "     ^", 8},
        {"a=b", "a=b#", " ^", 3},       {"12", "12#", "^^", 2},
        {"a+", "a+#", " ^^", 3},        {"#", "##", "^", 1},
    };
    for (const auto &c : cases) {
        const std::string line = std::string(c.line) + "\n";
        auto s = sections(steps(line).out);
        ASSERT_EQ(s.size(), 2u) << c.line;
        EXPECT_EQ(s[1].heading, exercise(1, c.squeezed)) << c.line;
        auto screens = plain_screens(line);
        ASSERT_EQ(screens.size(), 1u) << c.line;
        ASSERT_EQ(screens[0][3], std::string(" Compressed string:") + c.squeezed);
        const std::vector<std::string> want = {
            "", "Refused: " + screens[0][4], "", "```", c.squeezed, c.caret, "```", ""};
        ASSERT_GE(s[1].body.size(), want.size() + 1) << c.line;
        EXPECT_EQ(std::vector<std::string>(s[1].body.begin(), s[1].body.begin() + 8), want)
            << c.line;
        auto rows = table_rows(s[1]);
        EXPECT_EQ(rows.size(), c.rows) << c.line;
        for (size_t i = 0; i < rows.size(); i++) {
            const std::vector<std::string> blank = {std::to_string(i + 1), "", "", "", ""};
            EXPECT_EQ(rows[i], blank) << c.line;
        }
        EXPECT_NE(steps(line).out.find("\nInverse Polish notation: none\n"), std::string::npos);
        const std::string &why = s[1].body[s[1].body.size() - 2];
        EXPECT_EQ(why.rfind("Error: ", 0), 0u) << c.line << ": the reason follows";
        EXPECT_GT(why.size(), 20u) << c.line;
    }
    // A line converted says so where a refused one says why.
    auto s = sections(steps("a+b\n").out);
    EXPECT_EQ(s[1].body[1], "No error: converted.");
    EXPECT_EQ(s[1].body[s[1].body.size() - 2], "Error: none.");
}

// A line too long for the buffer has its message and no caret; blank lines
// have no section; files are read in turn.
TEST(steps, LongAndBlankLinesAndFiles) {
    scratch_folder dir;
    const std::string one = dir.file("one", "a*b\n\n   \n" + std::string(90, 'c') + "\n");
    const std::string two = dir.file("two", "a)\n");
    auto r = steps("", {one, two});
    EXPECT_EQ(r.status, 0);
    auto s = sections(r.out);
    ASSERT_EQ(s.size(), 4u) << r.out;
    EXPECT_EQ(s[1].heading, exercise(1, "a*b#"));
    EXPECT_EQ(s[2].heading, exercise(2, std::string(79, 'c') + "..."));
    EXPECT_EQ(s[2].body[1], "Refused: Error 6, line too long");
    for (const std::string &l : s[2].body) EXPECT_EQ(l.find('^'), std::string::npos) << l;
    EXPECT_EQ(table_rows(s[2]).size(), 79u);
    EXPECT_EQ(s[3].heading, exercise(3, "a)#"));
    EXPECT_EQ(s[3].body[1], "Refused: Error 5, right ) found before left (");
}

// Blank lines alone make a document with no exercise, which says so.
TEST(steps, NoLinesAndOutputThatCannotBeWritten) {
    auto r = steps("\n  \n\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    auto s = sections(r.out);
    ASSERT_EQ(s.size(), 1u) << r.out;
    EXPECT_EQ(s[0].heading, "Priorities");
    EXPECT_EQ(r.out.rfind("---\ntitle: 'Infix to inverse Polish notation'\n---\n", 0), 0u);
    EXPECT_NE(r.out.find("\n\nThere are no exercises.\n"), std::string::npos);
    r = run_program("a+b\n", "/dev/full", {"--steps"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ipn: cannot write the output: No space left on device\n");
}

// The tables of a section, each as its rows' cells, its heading rows left
// out.
std::vector<std::vector<std::vector<std::string>>> tables_of(const section &s) {
    std::vector<std::vector<std::vector<std::string>>> tables;
    bool in_table = false;
    for (const std::string &line : s.body) {
        bool row = !line.empty() && line[0] == '|';
        if (row && !in_table) tables.emplace_back();
        in_table = row;
        if (!is_body_row(line)) continue;
        std::vector<std::string> cells;
        for (size_t at = 1; at < line.size();) {
            size_t bar = line.find('|', at);
            cells.push_back(unquoted(line.substr(at, bar - at)));
            at = bar + 1;
        }
        tables.back().push_back(cells);
    }
    return tables;
}

// With --evaluate each conversion is followed by its evaluation: a table
// of a row per symbol of the result, what was done and the value stack
// after it from its bottom, and where every operand is a digit the value,
// or that there is none and why.
TEST(steps, EvaluationTable) {
    const struct {
        const char *line;
        std::vector<std::vector<std::string>> rows;
        const char *value; // nullptr: no value line
    } cases[] = {
        {"2*3-4",
         {{"1", "2", "push 2", "2"},
          {"2", "3", "push 3", "2 3"},
          {"3", "*", "2*3 = 6", "(2*3)"},
          {"4", "4", "push 4", "(2*3) 4"},
          {"5", "-", "(2*3)-4 = 2", "((2*3)-4)"}},
         "Value: `2`"},
        {"a^b^c",
         {{"1", "a", "push a", "a"},
          {"2", "b", "push b", "a b"},
          {"3", "c", "push c", "a b c"},
          {"4", "^", "b^c", "a (b^c)"},
          {"5", "^", "a^(b^c)", "(a^(b^c))"}},
         nullptr},
        {"7/2",
         {{"1", "7", "push 7", "7"}, {"2", "2", "push 2", "7 2"}, {"3", "/", "7/2 = 7/2", "(7/2)"}},
         "Value: `7/2`"},
        {"8/0",
         {{"1", "8", "push 8", "8"},
          {"2", "0", "push 0", "8 0"},
          {"3", "/", "8/0: undefined: division by zero", "(8/0)"}},
         "Value: undefined: division by zero"},
        {"9^9^9",
         {{"1", "9", "push 9", "9"},
          {"2", "9", "push 9", "9 9"},
          {"3", "9", "push 9", "9 9 9"},
          {"4", "^", "9^9 = 387420489", "9 (9^9)"},
          {"5", "^", "9^(9^9): too large", "(9^(9^9))"}},
         "Value: too large"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        auto r = steps(std::string(c.line) + "\n", {"--evaluate"});
        ASSERT_EQ(r.status, 0);
        auto s = sections(r.out);
        ASSERT_EQ(s.size(), 2u) << r.out;
        auto tables = tables_of(s[1]);
        ASSERT_EQ(tables.size(), 2u) << r.out;
        EXPECT_EQ(tables[1], c.rows);
        std::string value_line;
        for (const std::string &l : s[1].body)
            if (l.rfind("Value: ", 0) == 0) value_line = l;
        EXPECT_EQ(value_line, c.value ? c.value : "");
        // The conversion's table is as without --evaluate.
        EXPECT_EQ(tables[0], table_rows(sections(steps(std::string(c.line) + "\n").out)[1]));
    }
    auto r = steps("2*3-4\n", {"--evaluate"});
    EXPECT_NE(r.out.find("\n| step | read | action                         | value stack "),
              std::string::npos);
    EXPECT_NE(r.out.find("Then read the result back on a value stack"), std::string::npos);
    // A refused line has the evaluation's table blank, as the worksheet
    // has it; without --evaluate nothing of it.
    r = steps("1+\n", {"--evaluate"});
    auto tables = tables_of(sections(r.out)[1]);
    ASSERT_EQ(tables.size(), 2u) << r.out;
    const std::vector<std::vector<std::string>> blank = {{"1", "", "", ""}, {"2", "", "", ""}};
    EXPECT_EQ(tables[1], blank);
    EXPECT_NE(r.out.find("\nValue: none\n"), std::string::npos) << r.out;
    r = steps("2*3-4\n");
    EXPECT_EQ(r.out.find("value stack"), std::string::npos);
}

// The worksheet has the same tables with every answer blank: the symbol
// read too, which in the evaluation is the postfix itself, and the value's
// line. --hints read fills in the conversion's read column alone.
TEST(steps, EvaluationOnTheWorksheet) {
    for (bool hints : {false, true}) {
        SCOPED_TRACE(hints ? "--hints read" : "no hints");
        std::vector<std::string> args = {"--worksheet", "--evaluate", "--no-example"};
        if (hints) args.insert(args.end(), {"--hints", "read"});
        auto r = run_program("(1+2)*3\n", nullptr, args);
        ASSERT_EQ(r.status, 0) << r.err;
        auto tables = tables_of(sections(r.out)[1]);
        ASSERT_EQ(tables.size(), 2u) << r.out;
        const char *read = hints ? "(1+2))*3#" : "         ";
        ASSERT_EQ(tables[0].size(), 9u);
        for (size_t i = 0; i < 9; i++) {
            std::string cell = read[i] == ' ' ? "" : std::string(1, read[i]);
            const std::vector<std::string> want = {std::to_string(i + 1), cell, "", "", ""};
            EXPECT_EQ(tables[0][i], want);
        }
        const std::vector<std::vector<std::string>> evaluation = {{"1", "", "", ""},
                                                                  {"2", "", "", ""},
                                                                  {"3", "", "", ""},
                                                                  {"4", "", "", ""},
                                                                  {"5", "", "", ""}};
        EXPECT_EQ(tables[1], evaluation);
        EXPECT_NE(r.out.find("Value: ____"), std::string::npos) << r.out;
        for (const char *answer : {"`12+3*`", "`9`"})
            EXPECT_EQ(r.out.find(answer), std::string::npos) << answer;
        for (const char *symbol : {"`(`", "`+`", "`#`", "`3`"})
            EXPECT_EQ(r.out.find(symbol) != std::string::npos, hints) << symbol;
    }
}

// The worksheet has a line for the value wherever every operand is a digit,
// so that its absence tells nothing: the student writes the value,
// "undefined" or "too large".
TEST(steps, EveryValueHasItsLineOnTheWorksheet) {
    const struct {
        const char *line;
        bool value;
    } cases[] = {{"2*3-4", true},   {"8/0", true},    {"9^9^9", true},
                 {"2%(1/2)", true}, {"a^b^c", false}, {"a+2*3", false}};
    for (const auto &c : cases) {
        auto r = run_program(std::string(c.line) + "\n", nullptr, {"--worksheet", "--evaluate"});
        EXPECT_EQ(r.out.find("\nValue: ____") != std::string::npos, c.value) << c.line;
        EXPECT_EQ(r.out.find("undefined"), std::string::npos) << c.line;
        EXPECT_EQ(r.out.find("too large"), std::string::npos) << c.line;
    }
}

// --hints takes what to fill in, read alone, and only for the worksheet.
TEST(steps, HintsAreForTheWorksheet) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--worksheet", "--hints", "stack"},
         "ipn: invalid argument 'stack' for '--hints': read is the one hint\n"},
        {{"--worksheet", "--hints", ""},
         "ipn: invalid argument '' for '--hints': read is the one hint\n"},
        {{"--steps", "--hints", "read"}, "ipn: option '--hints' needs '--worksheet'\n"},
        {{"--hints", "read"}, "ipn: option '--hints' needs '--worksheet'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(command_line(c.args));
        auto r = run_program("a+b\n", nullptr, c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err + "Try 'ipn --help'.\n");
    }
}

} // namespace

namespace {

// --play takes a number of seconds from 0.1 to 60 written in decimal: no
// sign, exponent, hexadecimal or blank, on either side. The plain display
// never waits, so its screens stay the same with it, as they do with
// --no-panel.
TEST(steps_teaching_options, PlayAndNoPanel) {
    const std::string input = "(a+b)*c\na+\n";
    const std::string plain = run_program(input).out;
    const struct {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--play", "0.1"}, true},  {{"--play=60"}, true},       {{"--play", "2.5"}, true},
        {{"--play", "1"}, true},    {{"--no-panel"}, true},      {{"--play", "0.09"}, false},
        {{"--play", "0"}, false},   {{"--play", "60.5"}, false}, {{"--play", "-1"}, false},
        {{"--play", "x"}, false},   {{"--play", "1s"}, false},   {{"--play", ""}, false},
        {{"--play", "nan"}, false}, {{"--play", "inf"}, false},  {{"--play", ".5"}, true},
        {{"--play", "60."}, true},  {{"--play", "0x1"}, false},  {{"--play", " 1"}, false},
        {{"--play", "1 "}, false},  {{"--play", "\t1"}, false},  {{"--play", "+1"}, false},
        {{"--play", "1e1"}, false}, {{"--play", "."}, false},    {{"--play", "1.2.3"}, false},
        {{"--play", "1,5"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(command_line(c.args));
        auto r = run_program(input, nullptr, c.args);
        if (c.ok) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, plain);
        } else {
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, "ipn: invalid argument '" + c.args.back() +
                                 "' for '--play': a number of seconds from 0.1 to 60, such as "
                                 "2.5\nTry 'ipn --help'.\n");
        }
    }
}

} // namespace
