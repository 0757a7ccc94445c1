// The parser of the command line, by rules that also have options with
// arguments and without letters.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The functions in the rules get only the options and the argument, so what they find is left here
// for the tests to read.
std::string play_ms; // what --play was given
bool steps = false;

// Keeps the argument; only a number will do.
bool take_play(options &, const char *a) {
    play_ms = a;
    // The first character decides: "5" passes, "x" does not, and an empty argument fails on its
    // ending zero.
    return a[0] >= '0' && a[0] <= '9';
}

bool take_steps(options &, const char *) {
    steps = true;
    return true;
}

bool take_help(options &o, const char *) {
    o.help = true;
    return true;
}

// A letter of 0 leaves an option with its long name only, so -s is refused although --steps
// exists. A null argument name means that the option takes none, so --steps=1 is refused.
const option_rule rules[] = {
    {"play", 'p', "MS", "", take_play},
    {"steps", 0, nullptr, "", take_steps},
    {"help", 'h', nullptr, "", take_help},
};

struct parsed {
    bool ok;
    options o;
    std::vector<std::string> files;
    std::string err;
};

// args is taken by value, as the program's name is put in front and argv points into its strings.
// That insertion has to come first, since it may move them.
parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/ipn");
    std::vector<char *> argv;
    for (auto &a : args) argv.push_back(a.data());
    // As in main, a null pointer follows the last argument and is not counted in the size passed
    // on.
    argv.push_back(nullptr);
    // Both outlive a call, so without this a case would see what the one before it set.
    play_ms.clear(), steps = false;
    parsed p;
    testing::internal::CaptureStderr();
    p.ok = parse_command_line(int(args.size()), argv.data(), rules, 3, &p.o);
    p.err = testing::internal::GetCapturedStderr();
    // Copied into strings while args, which holds the text of the operands, still exists; tests
    // read files rather than o.files.
    for (int i = 0; i < p.o.file_count; i++) p.files.push_back(p.o.files[i]);
    return p;
}

TEST(options, ArgumentsLettersAndOperands) {
    const struct {
        std::vector<std::string> args;
        std::string play;
        bool steps;
        std::vector<std::string> files;
    } cases[] = {
        {{"-p", "5", "f"}, "5", false, {"f"}},
        {{"-p5"}, "5", false, {}},
        {{"--play=5"}, "5", false, {}},
        {{"--play", "5"}, "5", false, {}},
        {{"--pl", "5"}, "5", false, {}}, // a long name may be shortened
        {{"a", "--steps", "b"}, "", true, {"a", "b"}},
        {{"--steps", "--", "-p", "-"}, "", true, {"-p", "-"}},
        {{"-", "x"}, "", false, {"-", "x"}},
        {{}, "", false, {}},
    };
    for (const auto &c : cases) {
        auto p = parse(c.args);
        // Joins the arguments into the command line as typed, to name the case in a failure.
        std::string line;
        for (const auto &a : c.args) line += " " + a;
        SCOPED_TRACE("ipn" + line);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.err, "");
        EXPECT_EQ(play_ms, c.play);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(p.files, c.files);
        EXPECT_FALSE(p.o.help);
    }
}

TEST(options, UsageErrorsSayWhatIsWrongInOneLine) {
    // The long name appears even when the letter was used: -px complains about '--play'.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--play"}, "ipn: option '--play' requires an argument\n"},
        {{"-p"}, "ipn: option requires an argument -- 'p'\n"},
        {{"--play=x"}, "ipn: invalid argument 'x' for '--play'\n"},
        {{"-px"}, "ipn: invalid argument 'x' for '--play'\n"},
        {{"--steps=1"}, "ipn: option '--steps' doesn't allow an argument\n"},
        {{"-s"}, "ipn: invalid option -- 's'\n"},
        {{"f", "--nope", "-h"}, "ipn: unrecognized option '--nope'\n"},
    };
    for (const auto &c : cases) {
        auto p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.args[0];
        // The hint is the same for each error, so the table leaves it out and it is added here.
        EXPECT_EQ(p.err, c.err + "Try 'ipn --help'.\n") << c.args[0];
    }
}

} // namespace
