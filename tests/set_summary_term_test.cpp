// A set of practice on a terminal, with right, wrong and answered
// predictions: the set's summary when input ends and the rows of the
// results file say what the keys gave, and a program ended by a signal or
// a closed terminal leaves the rows of the exercises it finished whole.
#include "tests/support/program.h"
#include "tests/support/pty.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string header = "student,set,exercise,expression,actions,right_first,answers_shown,"
                           "wrong_guesses,seconds,evaluation_steps,evaluation_right_first";

// The rows of the results file: each ended by CR LF, the last one too.
std::vector<std::string> rows_of(const std::string &csv) {
    std::vector<std::string> rows;
    size_t at = 0;
    for (size_t end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
        rows.push_back(csv.substr(at, end - at));
    EXPECT_EQ(at, csv.size()) << "a row left without its line end";
    return rows;
}

// A row without its seconds, which no test can know; they must be a
// decimal with one digit after the point.
std::string without_seconds(const std::string &row) {
    std::vector<std::string> f;
    size_t at = 0;
    for (size_t end; (end = row.find(',', at)) != std::string::npos; at = end + 1)
        f.push_back(row.substr(at, end - at));
    f.push_back(row.substr(at));
    if (f.size() != 11) return "not 11 fields: " + row;
    const std::string &s = f[8];
    size_t point = s.find('.');
    EXPECT_TRUE(point != std::string::npos && point > 0 && point + 2 == s.size() &&
                s.find_first_not_of("0123456789.") == std::string::npos)
        << s;
    std::string out;
    for (size_t i = 0; i < f.size(); i++)
        if (i != 8) out += (out.empty() ? "" : ",") + f[i];
    return out;
}

// The rows the three exercises below leave, seconds left out.
const std::vector<std::string> expected_rows = {
    "Ann,standard input,1,a+b,4,2,1,1,0,0",
    "Ann,standard input,2,(a),3,3,0,0,0,0",
    "Ann,standard input,3,a+,0,0,0,0,0,0",
};

// The program in practice on a terminal of 80 x 25, its rows going to a
// file of the test's own.
struct practice_run {
    scratch_folder dir;
    std::string results = dir / "results.csv";
    pty_program p;
    explicit practice_run(unsigned short height = 25) : p(setup(dir / "results.csv", height)) {
        p.screen = vt(80, height);
    }
    static pty_setup setup(const std::string &results, unsigned short height) {
        pty_setup s;
        s.height = height;
        s.args = {"--practice", "--results", results, "--student", "Ann"};
        return s;
    }

    // Types a line at the prompt.
    void line(const std::string &text) {
        ASSERT_TRUE(p.row_is(p.screen.h == 24 ? 2 : 3, "Enter input string:"));
        p.send(text + "\r");
    }

    // a+b: t right; o wrong, then p; the answer asked for; o right.
    void first() {
        line("a+b");
        ASSERT_TRUE(p.until([&] { return p.screen.row(24).rfind("Step 1 of 4", 0) == 0; }));
        p.send("t");
        ASSERT_TRUE(p.row_is(8, "#                                       a"));
        p.send("o");
        ASSERT_TRUE(p.until([&] { return p.screen.row(24).rfind("Not a pop", 0) == 0; }));
        p.send("p");
        ASSERT_TRUE(p.row_is(9, "#+                                      a"));
        p.send(" o");
        ASSERT_TRUE(p.until([&] { return p.screen.row(25).rfind("   notation ipn:ab+", 0) == 0; }));
        p.send("x");
    }

    // (a): every action right at once.
    void second() {
        line("(a)");
        p.send("ptd");
        ASSERT_TRUE(p.until([&] { return p.screen.row(25).rfind("   notation ipn:a ", 0) == 0; }));
        p.send("x");
    }

    // a+: refused by the check.
    void third() {
        line("a+");
        ASSERT_TRUE(p.until([&] { return p.screen.row(25).find("Any key") == 71; }));
        p.send("x");
    }
};

TEST(set_summary_term, TheSummaryAndTheRowsAreWhatTheKeysGave) {
    practice_run run;
    run.first();
    run.second();
    run.third();
    pty_program &p = run.p;
    ASSERT_TRUE(p.row_is(3, "Enter input string:"));
    p.send("\x04"); // the end of input
    ASSERT_TRUE(p.row_is(3, "Results of the set: standard input")) << p.out;
    const std::string rows[] = {
        "Exercise                                          Conversion     Evaluation",
        "  1   a+b                                         2 of 4",
        "  2   (a)                                         3 of 3",
        "  3   a+                                          refused",
    };
    for (int i = 0; i < 4; i++) EXPECT_EQ(p.screen.row(6 + i), rows[i]);
    EXPECT_EQ(p.screen.row(10), "");
    // Both missed once; the push, missed every time, first.
    EXPECT_EQ(p.screen.row(20), "Missed most:");
    EXPECT_EQ(p.screen.row(21), "  pushes over a lower priority: 1 of 1 missed");
    EXPECT_EQ(p.screen.row(22), "  operands to the tape: 1 of 3 missed");
    EXPECT_EQ(p.screen.row(23), "");
    EXPECT_EQ(p.screen.row(24), "   total: 5 of 7 actions right the first time");
    EXPECT_EQ(p.screen.row(25).rfind("   time taken: ", 0), 0u) << p.screen.row(25);
    EXPECT_EQ(p.screen.row(25).substr(71), "Any key");
    // The screen's own colours: the frame, the trace window under its
    // heading row, the summary's rows blue as the frame, in a text colour
    // of their own.
    const auto &c = p.screen.c;
    EXPECT_EQ(c[6][10].bg, c[5][10].bg);
    EXPECT_NE(c[6][10].bg, c[0][10].bg);
    EXPECT_EQ(c[23][10].bg, c[0][10].bg);
    EXPECT_NE(c[23][5].fg, c[0][15].fg);

    // Every row is there before the last key.
    auto csv = rows_of(file_text(run.results));
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0], header);
    for (size_t i = 0; i < 3; i++) EXPECT_EQ(without_seconds(csv[i + 1]), expected_rows[i]);
    p.send("x");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_TRUE(p.modes_kept());
}

// On the smallest terminal, 80 x 24, the summary is all there: row 2 of the
// screen, the rule, is the only one left out.
TEST(set_summary_term, OnTheSmallestTerminal) {
    practice_run run(24);
    pty_program &p = run.p;
    run.line("(a)");
    p.send("ptd");
    ASSERT_TRUE(p.until([&] { return p.screen.row(24).rfind("   notation ipn:a ", 0) == 0; }));
    p.send("x");
    ASSERT_TRUE(p.row_is(2, "Enter input string:"));
    p.send("\x04");
    ASSERT_TRUE(p.row_is(2, "Results of the set: standard input")) << p.out;
    EXPECT_EQ(p.screen.row(6), "  1   (a)                                         3 of 3");
    EXPECT_EQ(p.screen.row(19), "Missed: nothing, every action predicted right the first time.");
    EXPECT_EQ(p.screen.row(23), "   total: 3 of 3 actions right the first time");
    EXPECT_EQ(p.screen.row(24).substr(71), "Any key");
    p.send("x");
    EXPECT_EQ(p.finish(), 0);
}

// In the plain output the summary is one more screen a page: a set of more
// than 12 takes two, each with the kinds and the total; an expression too
// long for its column is cut with "..." at the end.
TEST(set_summary_term, ALongSetTakesPagesInThePlainOutput) {
    std::string input;
    for (int i = 0; i < 12; i++) input += "a+b\n";
    input += "a" + std::string(45, '+') + "\n"; // refused, and longer than its column
    auto r = run_program(input, nullptr, {"--practice"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto screens = screens_of(r.out);
    ASSERT_GE(screens.size(), 2u);
    const auto &first = screens[screens.size() - 2], &second = screens.back();
    EXPECT_EQ(first[4], "Exercises 1 to 12 of 13");
    EXPECT_EQ(first[17], " 12   a+b                                         0 of 4");
    EXPECT_EQ(second[4], "Exercises 13 to 13 of 13");
    EXPECT_EQ(second[6], " 13   a" + std::string(38, '+') + "...  refused");
    for (const auto *s : {&first, &second}) {
        EXPECT_EQ((*s)[19], "Missed most:");
        EXPECT_EQ((*s)[23], "   total: 0 of 48 actions right the first time");
    }
}

// SIGTERM, or the terminal closed, during the third exercise: the two
// exercises done are two whole rows.
TEST(set_summary_term, AnEndBeforeTheLastExerciseKeepsTheRowsDone) {
    for (bool hang_up : {false, true}) {
        SCOPED_TRACE(hang_up ? "the terminal closed" : "SIGTERM");
        practice_run run;
        run.first();
        run.second();
        run.line("a-b");
        ASSERT_TRUE(run.p.until([&] { return run.p.screen.row(24).rfind("Step 1 of 4", 0) == 0; }));
        if (hang_up) {
            close(run.p.master);
            run.p.master = -1;
            int st = run.p.finish();
            EXPECT_TRUE(st == 1 || st == 128 + SIGHUP) << st;
        } else {
            kill(run.p.pid, SIGTERM);
            EXPECT_EQ(run.p.finish(), 128 + SIGTERM);
        }
        auto csv = rows_of(file_text(run.results));
        ASSERT_EQ(csv.size(), 3u);
        EXPECT_EQ(csv[0], header);
        for (size_t i = 0; i < 2; i++) EXPECT_EQ(without_seconds(csv[i + 1]), expected_rows[i]);
    }
}

} // namespace
