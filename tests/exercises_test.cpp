// Exercises made on demand: pinned by their seed, well formed, within their
// lengths, varied over a set, and the options that ask for them.
#include "app/exercises.h"
#include "console/input/line_input.h"
#include "console/model/screen.h"
#include "engine/engine.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The first exercises of a set, one string each.
std::vector<std::string> exercises_of(uint64_t seed, exercise_lengths lengths, int count) {
    // The set carries the generator's state from one call to the next, so asking for more
    // exercises continues the sequence. A new set with the same seed and lengths begins it again.
    exercise_set set = start_exercises(seed, lengths);
    std::vector<std::string> lines;
    for (int i = 0; i < count; i++) {
        // One more than the longest exercise, for the terminating null; the returned length leaves
        // that null out.
        char line[exercise_length_max + 1];
        int n = next_exercise(&set, line);
        EXPECT_EQ(n, int(strlen(line)));
        lines.push_back(line);
    }
    return lines;
}

// The lines a seed gives, written down once: the generator must give them
// with every compiler, library and build, so a change to it shows here.
const struct {
    // Other tests pick entries by index: 0 is seed 42, 1 is seed 7, and 2 is seed 7 with five
    // characters. Adding an entry before these would change what those tests expect.
    uint64_t seed;
    exercise_lengths lengths;
    std::vector<std::string> lines;
} pinned[] = {
    {42,
     default_exercise_lengths,
     {"5+b+a/(9%h^e)/(w^m^2^9+o)", "(a%(3+p)/c)-(b/u/y)", "8%((6+m)+c)", "(l*o/j)+(x-(h^f^d*k-b))",
      "(d+z)*(4*o/i/(c%a))/m^x", "1+1-b-h-o^y"}},
    {7,
     default_exercise_lengths,
     {"((t-r^9^9)-b)*c*w", "((p/8)^(7^4/h))-m*c", "(1*o*e+(r^y^p*t)+s*z%m)%3",
      "y+h-2-z^l^6-q+6^t^1/5*r^i", "s*i-((r%q%(t/g/c))+8*f)*j", "c*6/t^5-(g+k)%n%4"}},
    {7, {5, 5}, {"4^x^5", "d*l-5", "n*7+y", "x*z*f", "j%7%f", "3/r^8"}},
};

TEST(exercises, TheSameSeedGivesTheLinesWrittenDown) {
    for (const auto &p : pinned) {
        SCOPED_TRACE("seed " + std::to_string(p.seed));
        EXPECT_EQ(exercises_of(p.seed, p.lengths, int(p.lines.size())), p.lines);
    }
    // Any other seed gives other lines.
    EXPECT_NE(exercises_of(43, default_exercise_lengths, 6), pinned[0].lines);
}

// What the engine makes of one line, as the main loop hands it over.
struct checked {
    int code;                    // of the syntax check
    int actions;                 // of the conversion, when the code is 0
    bool power_on_power = false; // a '^' was pushed onto a '^': a chain
    bool paren_in_paren = false; // a '(' was pushed while another was open
};

// Runs the line through the engine's global state, which stays as the conversion left it. A caller
// can therefore read the tape through p2 and buf afterwards, but only until the next call.
checked check(const std::string &line) {
    screen_init(); // compress shows the squeezed line in the screen model
    strcpy(niz, line.c_str());
    ptr = niz;
    reset_buffers();
    compress();
    // Only the code and the action count are given here; the two flags keep their default of
    // false. A refused line returns with both flags false and no actions counted.
    checked c = {syntax(), 0};
    if (c.code != 0) return c;
    // The conversion reads the line from its beginning, so ptr goes back to niz after the syntax
    // check. The limit of 1000 actions ends the loop should a conversion never finish.
    for (ptr = niz; !conversion_done() && c.actions < 1000;) {
        // Looked up before step(), because the step may itself push a '(' and would then find its
        // own. In "((6+m)+c)" the first '(' sees none open and the second sees the first. sp
        // points at the top symbol, hence the + 1 in the size.
        bool open = memchr(stack, '(', size_t(sp - stack + 1)) != nullptr;
        action a = step();
        c.actions++;
        if (a.kind != action_kind::push) continue;
        // Powers group from the right, so in a^b^c the second '^' is pushed while the first is
        // still on top of the stack, and this flag is set. With a^b-c the '-' is no '^', so
        // nothing is flagged.
        c.power_on_power |= a.read == '^' && a.top == '^';
        c.paren_in_paren |= a.read == '(' && open;
    }
    return c;
}

TEST(exercises, EveryLineIsWellFormedWithinItsLengthsAndLongEnough) {
    // The ranges cover both extremes, single lengths, and narrow ranges such as 5 to 6, where only
    // one length can be met.
    const exercise_lengths lengths[] = {
        {5, 5}, {5, 6}, {5, 77}, {9, 25}, {11, 13}, {20, 21}, {30, 40}, {76, 77}, {77, 77},
    };
    for (const auto &l : lengths) {
        for (uint64_t seed = 0; seed < 60; seed++) {
            // The multiplication spreads the small loop values over all 64 bits, so the seeds are
            // not just neighbouring numbers; unsigned overflow wraps and is well defined. Seed 0
            // stays 0.
            for (const auto &line : exercises_of(seed * 0x9e3779b97f4a7c15u, l, 12)) {
                SCOPED_TRACE(line);
                int n = int(line.size());
                EXPECT_GE(n, l.min);
                EXPECT_LE(n, l.max);
                EXPECT_LE(n, exercise_length_max);
                for (char c : line) EXPECT_TRUE(isalnum(c) || strchr("+-*/%^()", c)) << c;
                checked c = check(line);
                // A refused line was never converted, so the action count and the tape checked
                // below would mean nothing; the test stops here instead.
                ASSERT_EQ(c.code, 0);
                EXPECT_GE(c.actions, exercise_actions_min);
                // The tape holds every operand and operator once: the
                // conversion went through to the end.
                int symbols = 0;
                // Parentheses never reach the tape, so they are left out of the count.
                // "8%((6+m)+c)" has 11 characters, 4 of them parentheses, and must leave 7 symbols
                // on the tape.
                for (char ch : line) symbols += ch != '(' && ch != ')';
                EXPECT_EQ(p2 - buf, symbols);
            }
        }
    }
}

TEST(exercises, ASetShowsEveryOperatorChainsNestedParenthesesLettersAndDigits) {
    // Six exercises at the lengths a teacher is given by default already
    // show all of it, whatever the seed.
    for (uint64_t seed = 0; seed < 100; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The symbols and flags are gathered over all six lines before anything is checked: the
        // promise holds for the set, and a single line may lack an operator or a chain.
        std::string all;
        bool chain = false, nested = false;
        for (const auto &line : exercises_of(seed, default_exercise_lengths, 6)) {
            all += line;
            checked c = check(line);
            chain |= c.power_on_power;
            nested |= c.paren_in_paren;
        }
        for (char op : std::string("+-*/%^")) EXPECT_NE(all.find(op), std::string::npos) << op;
        EXPECT_TRUE(chain);
        EXPECT_TRUE(nested);
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](char c) { return isdigit(c); }));
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](char c) { return islower(c); }));
    }
    // The shortest exercises still show every operator, and chains.
    for (uint64_t seed = 0; seed < 100; seed++) {
        std::string all;
        // Nesting is not asked for at this length: two pairs of parentheses would already take
        // four of the five characters.
        bool chain = false;
        for (const auto &line : exercises_of(seed, {5, 5}, 6)) {
            all += line;
            chain |= check(line).power_on_power;
        }
        for (char op : std::string("+-*/%^")) EXPECT_NE(all.find(op), std::string::npos) << op;
        EXPECT_TRUE(chain) << "seed " << seed;
    }
}

TEST(exercises, LengthsThatSomeExpressionHas) {
    const struct {
        // An expression has one operand more than it has binary operators, and parentheses come in
        // pairs, so its length is always odd. That rules out 6-6 and 76-76, while 6-7 can be met
        // with 7. The other refused ranges start below 5, end above 77 or have their bounds
        // reversed.
        exercise_lengths lengths;
        bool possible;
    } cases[] = {
        {{5, 5}, true},    {{5, 77}, true},
        {{77, 77}, true},  {{6, 7}, true},
        {{6, 6}, false},   {{76, 76}, false},
        {{4, 9}, false},   {{3, 3}, false},
        {{9, 5}, false},   {{5, 78}, false},
        {{78, 79}, false}, {{0, 0}, false},
        {{-5, 9}, false},  {default_exercise_lengths, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exercise_lengths_possible(c.lengths), c.possible)
            << c.lengths.min << "-" << c.lengths.max;
}

TEST(exercises, TheLineInputReadsASetFromMemory) {
    static char text[exercise_text_max];
    exercise_set set = start_exercises(42, default_exercise_lengths);
    // Fills the buffer with as many exercises as one set may hold, so this also shows that
    // exercise_text_max is enough for the largest set at the default lengths.
    size_t size = write_exercises(&set, exercise_count_max, text, sizeof text);
    read_from_memory(text, size);
    auto want = exercises_of(42, default_exercise_lengths, exercise_count_max);
    char line[80];
    line_info info;
    for (const auto &w : want) {
        ASSERT_EQ(read_line(line, sizeof line, &info), line);
        EXPECT_EQ(line, w);
        // The length excludes the line end, which the written text has after every exercise.
        EXPECT_EQ(info.len, long(w.size()));
    }
    // After the last exercise the reader must report the end of input, not an empty line.
    EXPECT_EQ(read_line(line, sizeof line, &info), nullptr);

    // Where the room ends, so do the lines: only whole ones are written.
    set = start_exercises(42, default_exercise_lengths);
    // Room for the first line with its line end and the second without one: 25 + 1 + 19 = 45
    // bytes. The second line needs 20 and finds 19, so it is left out whole and 26 bytes are
    // written.
    size_t room = pinned[0].lines[0].size() + 1 + pinned[0].lines[1].size();
    size = write_exercises(&set, 3, text, room);
    EXPECT_EQ(std::string(text, size), pinned[0].lines[0] + "\n");
}

const std::string try_help = "Try 'ipn --help'.\n";

// Faulty lines mixed into a set: as many as asked, each refused by the
// check with errors 1 to 5 in turn, within the lengths but for the two
// symbols that error 5 adds; the others are the set's own lines, in order.
TEST(exercises, FaultyLinesShowEachErrorInTurn) {
    const struct {
        uint64_t seed;
        exercise_lengths lengths;
        int count, faulty;
    } cases[] = {
        {1, default_exercise_lengths, 40, 12},
        {2, {5, 5}, 30, 30},
        {3, {5, 77}, 200, 60},
        {4, {75, 77}, 50, 20},
        {5, {9, 9}, 10, 0},
        {6, {5, 13}, 7, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        exercise_set set = start_exercises(c.seed, c.lengths);
        mix_faulty_exercises(&set, c.count, c.faulty);
        std::vector<std::string> correct = exercises_of(c.seed, c.lengths, c.count);
        size_t next_correct = 0;
        int faulty = 0;
        for (int i = 0; i < c.count; i++) {
            char line[exercise_length_max + 1];
            int n = next_exercise(&set, line);
            ASSERT_EQ(n, int(strlen(line)));
            int code = check(line).code;
            if (code == 0) {
                EXPECT_EQ(line, correct[next_correct++]) << "line " << i;
                continue;
            }
            EXPECT_EQ(code, exercise_fault_code(faulty)) << line;
            EXPECT_EQ(code, faulty % 5 + 1) << line;
            EXPECT_LE(n, exercise_length_max) << line;
            EXPECT_LE(n, c.lengths.max + (code == 5 ? 2 : 0)) << line;
            EXPECT_EQ(strspn(line, "abcdefghijklmnopqrstuvwxyz0123456789+-*/%^()=&,"), size_t(n))
                << line;
            faulty++;
        }
        EXPECT_EQ(faulty, c.faulty);
        // After the lines mixed, the set goes on with its own.
        char line[exercise_length_max + 1];
        next_exercise(&set, line);
        EXPECT_EQ(check(line).code, 0) << line;
    }
    // The same seed, the same lines in the same places.
    auto lines = [](uint64_t seed) {
        exercise_set set = start_exercises(seed, default_exercise_lengths);
        mix_faulty_exercises(&set, 20, 5);
        std::vector<std::string> l;
        for (int i = 0; i < 20; i++) {
            char line[exercise_length_max + 1];
            next_exercise(&set, line);
            l.push_back(line);
        }
        return l;
    };
    EXPECT_EQ(lines(9), lines(9));
    EXPECT_NE(lines(9), lines(10));
}

// The pinned lines of a seed as the program writes them.
std::string written(int index, int count) {
    // Each line, the last included, ends in '\n', as in the program's own output.
    std::string out;
    for (int i = 0; i < count; i++) out += pinned[index].lines[size_t(i)] + "\n";
    return out;
}

TEST(exercises_command_line, StatusOutputAndMessages) {
    const std::string seed_range = "a whole number from 0 to 18446744073709551615";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--exercises", "3", "--seed", "42"}, 0, written(0, 3), ""},
        {{"--seed=7", "--exercises=6"}, 0, written(1, 6), ""},
        {{"--exercises", "6", "--seed", "7", "--length", "5-5"}, 0, written(2, 6), ""},
        {{"--exercises", "0"}, 0, "", ""},
        {{"--exercises"}, 2, "", "ipn: option '--exercises' requires an argument\n" + try_help},
        {{"--exercises", "1001"},
         2,
         "",
         "ipn: invalid argument '1001' for '--exercises': at most 1000\n" + try_help},
        {{"--exercises", "-1"},
         2,
         "",
         "ipn: invalid argument '-1' for '--exercises': a whole number from 0 to 1000\n" +
             try_help},
        {{"--exercises", " 3"},
         2,
         "",
         "ipn: invalid argument ' 3' for '--exercises': a whole number from 0 to 1000\n" +
             try_help},
        {{"--exercises", "3x"},
         2,
         "",
         "ipn: invalid argument '3x' for '--exercises': a whole number from 0 to 1000\n" +
             try_help},
        {{"--exercises", ""},
         2,
         "",
         "ipn: invalid argument '' for '--exercises': a whole number from 0 to 1000\n" + try_help},
        {{"--exercises", "1", "--seed", "-1"},
         2,
         "",
         "ipn: invalid argument '-1' for '--seed': " + seed_range + "\n" + try_help},
        {{"--exercises", "1", "--seed", "18446744073709551616"},
         2,
         "",
         "ipn: invalid argument '18446744073709551616' for '--seed': " + seed_range + "\n" +
             try_help},
        {{"--exercises", "1", "--seed", "0x10"},
         2,
         "",
         "ipn: invalid argument '0x10' for '--seed': " + seed_range + "\n" + try_help},
        {{"--seed", "7"}, 2, "", "ipn: option '--seed' needs '--exercises'\n" + try_help},
        {{"--length", "5-9"}, 2, "", "ipn: option '--length' needs '--exercises'\n" + try_help},
        {{"--steps", "--faulty", "1"},
         2,
         "",
         "ipn: option '--faulty' needs '--exercises'\n" + try_help},
        {{"--exercises", "3", "--faulty", "1"},
         2,
         "",
         "ipn: option '--faulty' needs '--steps' or '--worksheet'\n" + try_help},
        {{"--worksheet", "--exercises", "3", "--faulty", "4"},
         2,
         "",
         "ipn: '--faulty 4' is more than the 3 exercises of '--exercises'\n" + try_help},
        {{"--steps", "--exercises", "3", "--faulty", "x"},
         2,
         "",
         "ipn: invalid argument 'x' for '--faulty': a whole number from 0 to 1000\n" + try_help},
        {{"--exercises", "2", "some-file"},
         2,
         "",
         "ipn: option '--exercises' reads no FILE, but 'some-file' was given\n" + try_help},
    };
    for (const auto &c : cases) {
        std::string line;
        for (const auto &a : c.args) line += " " + a;
        SCOPED_TRACE("ipn" + line);
        auto r = run_program("a\n", nullptr, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// A handout of a set with faulty lines: the key says which lines are
// refused and ends with the command that makes the same set again; the
// worksheet does not tell them apart.
TEST(exercises_command_line, FaultyLinesInAHandout) {
    const std::vector<std::string> set = {"--exercises", "12", "--faulty", "5", "--seed", "8"};
    std::vector<std::string> key_args = set, sheet_args = set;
    key_args.push_back("--steps");
    sheet_args.push_back("--worksheet");
    auto key = run_program("", nullptr, key_args), sheet = run_program("", nullptr, sheet_args);
    ASSERT_EQ(key.status, 0) << key.err;
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    for (int code = 1; code <= 5; code++)
        EXPECT_NE(key.out.find("Refused: Error " + std::to_string(code) + ","), std::string::npos)
            << code;
    size_t refused = 0;
    for (size_t at = 0; (at = key.out.find("\nRefused: ", at)) != std::string::npos; at++)
        refused++;
    EXPECT_EQ(refused, 5u);
    EXPECT_EQ(sheet.out.find("Refused"), std::string::npos);
    EXPECT_EQ(sheet.out.find("No error"), std::string::npos);
    const std::string command = "ipn --exercises 12 --faulty 5 --seed 8 --length 9-25";
    EXPECT_NE(key.out.find(command), std::string::npos);
    EXPECT_EQ(sheet.out.find("--seed"), std::string::npos);
}

// Practice works through the set as it would through a file of the same
// lines: the plain display shows the prompts answered with them, in order;
// only the set's summary at the end names the set differently.
TEST(exercises_command_line, PracticeWorksThroughTheSet) {
    auto r = run_program("", nullptr, {"--practice", "--exercises", "3", "--seed", "42"});
    EXPECT_EQ(r.status, 0) << r.err;
    auto from_file = run_program(written(0, 3), nullptr, {"--practice"});
    auto generated = screens_of(r.out), read = screens_of(from_file.out);
    ASSERT_EQ(generated.size(), read.size());
    ASSERT_GE(read.size(), 2u);
    EXPECT_TRUE(std::equal(generated.begin(), generated.end() - 1, read.begin()));
    EXPECT_EQ(generated.back()[2], "Results of the set: exercises=3 seed=42 length=9-25");
    EXPECT_EQ(read.back()[2], "Results of the set: standard input");
    EXPECT_NE(r.out.find("Enter input string:" + pinned[0].lines[0]), std::string::npos);
}

// Each bound that cannot be met says why.
TEST(exercises_command_line, LengthBoundsThatCannotBeMetAreUsageErrors) {
    const std::string form = "MIN-MAX, two whole numbers such as 9-25",
                      range = "the bounds are 5 to 77",
                      odd = "no odd number lies between them, and every expression has an odd "
                            "length";
    const struct {
        const char *bounds;
        std::string why;
    } cases[] = {
        {"6-6", odd},
        {"4-9", range},
        {"9-5", "the bounds are reversed"},
        {"77-5", "the bounds are reversed"},
        {"5-78", range},
        {"5-100000000000000000000", form},
        {"5", form},
        {"5-", form},
        {"-9", form},
        {"a-b", form},
        {"5-9x", form},
        {"5 -9", form},
        {"5--9", form},
        {"+5-9", form},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bounds);
        auto r = run_program("", nullptr, {"--exercises", "2", "--length", c.bounds});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "ipn: invalid argument '" + std::string(c.bounds) +
                             "' for '--length': " + c.why + "\n" + try_help);
    }
}

// Splits the output into its lines, each ended by '\n'.
std::vector<std::string> lines_of(const std::string &out) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(out.substr(at, end - at));
    // at stands just past the last line end, so text after it shows up here: "a\nb" leaves at on 2
    // with a size of 3. Empty output gives no lines and passes.
    EXPECT_EQ(at, out.size()) << "a last line without its line end";
    return lines;
}

TEST(exercises_command_line, LengthsHoldAndTheDefaultIsTheOneTheHelpNames) {
    const struct {
        const char *bounds;
        size_t min, max;
    } cases[] = {{"5-5", 5, 5}, {"7-8", 7, 7}, {"60-77", 61, 77}, {"9-25", 9, 25}};
    for (const auto &c : cases) {
        auto r =
            run_program("", nullptr, {"--exercises", "200", "--seed", "3", "--length", c.bounds});
        EXPECT_EQ(r.status, 0);
        auto lines = lines_of(r.out);
        EXPECT_EQ(lines.size(), 200u);
        size_t shortest = 99, longest = 0;
        for (const auto &l : lines) {
            shortest = std::min(shortest, l.size());
            longest = std::max(longest, l.size());
        }
        // Over 200 lines the lengths reach both bounds.
        EXPECT_EQ(shortest, c.min) << c.bounds;
        EXPECT_EQ(longest, c.max) << c.bounds;
    }
    auto with = run_program("", nullptr, {"--exercises", "50", "--seed", "3", "--length", "9-25"});
    auto without = run_program("", nullptr, {"--exercises", "50", "--seed", "3"});
    EXPECT_EQ(with.out, without.out);
    auto help = run_program("", nullptr, {"--help"});
    EXPECT_NE(help.out.find("(default 9-25)"), std::string::npos);
    EXPECT_EQ(default_exercise_lengths.min, 9);
    EXPECT_EQ(default_exercise_lengths.max, 25);
}

TEST(exercises_command_line, WithoutASeedEachRunHasItsOwnSet) {
    // No seed is known here, so the lines cannot be compared with pinned ones; they are only
    // checked to differ between the runs and to be correct expressions. Twenty lines make an equal
    // pair of sets by chance practically impossible.
    auto one = run_program("", nullptr, {"--exercises", "20"});
    auto two = run_program("", nullptr, {"--exercises", "20"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(two.status, 0);
    EXPECT_NE(one.out, two.out);
    for (const auto &line : lines_of(one.out)) EXPECT_EQ(check(line).code, 0) << line;
}

TEST(exercises_command_line, HelpNamesTheOptionsInLinesThatFit) {
    auto r = run_program("", nullptr, {"--help"});
    // The blanks around each part matter: they show the option stands in the help's own column,
    // with its argument name complete.
    for (const char *part : {"  --exercises=N ", "  --seed=S ", "  --length=MIN-MAX "})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    for (const auto &line : lines_of(r.out)) EXPECT_LE(line.size(), 79u) << line;
}

TEST(exercises_command_line, OutputThatCannotBeWrittenAndAReaderThatGoes) {
    // Every write to /dev/full fails for lack of space, so the error appears even though opening
    // the device succeeds.
    auto full = run_program("", "/dev/full", {"--exercises", "3"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "ipn: cannot write the output: No space left on device\n");
    // An empty path, unlike the null pointer used elsewhere, runs the program with its standard
    // output closed, which shows in the bad file descriptor message.
    auto closed = run_program("", "", {"--exercises", "3"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "ipn: cannot write the output: Bad file descriptor\n");

    // A pipe whose reader has already gone: the program ends quietly.
    auto gone = run_reader_gone({"--exercises", "1000"});
    EXPECT_EQ(gone.status, 0);
    EXPECT_EQ(gone.err, "");
}

} // namespace
