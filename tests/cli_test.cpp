// The command line end to end through the built program: options, their
// errors, and files of input read in turn.
#include "tests/support/program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

namespace {

const std::string usage_line = "Usage: ipn [OPTION]... [FILE]...\n";
const std::string try_help = "Try 'ipn --help'.\n";

TEST(cli, StatusAndOutputOfEachCommandLine) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string out; // the whole output, or with out_prefix how it starts
        bool out_prefix;
        std::string err;
    } cases[] = {
        {{"--help"}, 0, usage_line, true, ""},
        {{"-h"}, 0, usage_line, true, ""},
        {{"--version"}, 0, "ipn " IPN_VERSION "\n", false, ""},
        {{"-V"}, 0, "ipn " IPN_VERSION "\n", false, ""},
        {{"no-such-file", "--version"}, 0, "ipn " IPN_VERSION "\n", false, ""},
        {{"--bogus"}, 2, "", false, "ipn: unrecognized option '--bogus'\n" + try_help},
        {{"-x"}, 2, "", false, "ipn: invalid option -- 'x'\n" + try_help},
        {{"-Vx"}, 2, "", false, "ipn: invalid option -- 'x'\n" + try_help},
        {{"--help=now"},
         2,
         "",
         false,
         "ipn: option '--help' doesn't allow an argument\n" + try_help},
        {{"--help", "--bogus"}, 2, "", false, "ipn: unrecognized option '--bogus'\n" + try_help},
        {{"--", "-x"}, 1, "", false, "ipn: -x: No such file or directory\n"},
        {{"/"}, 1, "", false, "ipn: /: Is a directory\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(command_line(c.args));
        // Standard input holds an expression: a usage error must draw nothing.
        auto r = run_program("a\n", nullptr, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(c.out_prefix ? r.out.substr(0, c.out.size()) : r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(cli, HelpNamesEveryOptionAndTheKeys) {
    auto r = run_program("", nullptr, {"--help"});
    for (const char *part : {"  -h, --help ", "  -V, --version ", "\nKeys:", "Ctrl-D"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    EXPECT_EQ(r.out.back(), '\n');
}

TEST(cli, HelpAndVersionThatCannotBeWritten) {
    for (const char *option : {"--help", "--version"}) {
        auto r = run_program("", "/dev/full", {option});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, "ipn: cannot write the output: No space left on device\n") << option;
    }
}

// A scratch folder for files of input.
struct cli_input_files : ::testing::Test {
    scratch_folder dir;
};

TEST_F(cli_input_files, FilesGiveWhatTheirBytesJoinedGiveOnStandardInput) {
    // A last line without a line end goes on in the next file, as after cat.
    const std::string one = "a+b\nc", two = "*d\n\n(e", three = ")\n";
    const std::string f1 = dir.file("one", one), f2 = dir.file("two", two),
                      f3 = dir.file("three", three), empty = dir.file("empty", "");
    const struct {
        std::vector<std::string> args;
        std::string stdin_bytes, joined;
    } cases[] = {
        {{f1, f2}, "", one + two},
        {{f1, empty, f2, f3}, "", one + two + three},
        {{f1, "-", f3}, "x\n", one + "x\n" + three},
        {{"-", "-"}, "y\n", "y\n"}, // the second reads on from the end of the first
        {{"-"}, "z\n", "z\n"},
        {{f3, f3}, "", three + three},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(command_line(c.args));
        auto r = run_program(c.stdin_bytes, nullptr, c.args);
        auto want = run_program(c.joined);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(r.out.empty());
        EXPECT_EQ(r.out, want.out);
    }
}

// Options and files go in any order, also where POSIXLY_CORRECT would have
// the options end at the first file; "--" still ends them.
TEST_F(cli_input_files, OptionsAfterFilesAlsoUnderPosixlyCorrect) {
    const std::string f1 = dir.file("one", "a+b\n"), f2 = dir.file("two", "c*d\n");
    const auto in_order = run_program("", nullptr, {"--steps", f1, f2});
    ASSERT_EQ(in_order.status, 0);
    for (bool posix : {false, true}) {
        SCOPED_TRACE(posix ? "POSIXLY_CORRECT" : "");
        if (posix) setenv("POSIXLY_CORRECT", "1", 1);
        auto after = run_program("", nullptr, {f1, "--steps", f2});
        auto ended = run_program("", nullptr, {f1, "--", "--steps"});
        unsetenv("POSIXLY_CORRECT");
        EXPECT_EQ(after.status, 0);
        EXPECT_EQ(after.err, "");
        EXPECT_EQ(after.out, in_order.out);
        EXPECT_EQ(ended.status, 1);
        EXPECT_EQ(ended.err, "ipn: --steps: No such file or directory\n");
    }
}

// The screens read files as editors save them too: a byte-order mark is no
// part of the first line; UTF-16 is refused with what to do.
TEST_F(cli_input_files, ByteOrderMarksOnTheScreens) {
    const std::string bom = dir.file("bom", "\xEF\xBB\xBF(a+b)*c\n"),
                      plain = dir.file("plain", "(a+b)*c\n"),
                      utf16 = dir.file("utf16", std::string("\xFF\xFE"
                                                            "a\0\n\0",
                                                            6));
    auto with_mark = run_program("", nullptr, {bom}), without = run_program("", nullptr, {plain});
    EXPECT_EQ(with_mark.status, 0);
    EXPECT_EQ(with_mark.out, without.out);
    auto r = run_program("", nullptr, {utf16, plain});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, without.out);
    EXPECT_EQ(r.err, "ipn: " + utf16 +
                         ": the file is UTF-16 text, which is not read: save it as UTF-8 (or "
                         "ASCII) text\n");
}

TEST_F(cli_input_files, FilesThatCannotBeReadAreReportedAndTheOthersWorkedThrough) {
    const std::string one = "a\n", two = "b*c\n";
    const std::string f1 = dir.file("one", one), f2 = dir.file("two", two);
    const std::string missing = dir / "missing", other = dir / "other";
    auto r = run_program("", nullptr, {missing, f1, dir.path, f2, other});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, run_program(one + two).out);
    EXPECT_EQ(r.err, "ipn: " + missing + ": No such file or directory\n" + "ipn: " + dir.path +
                         ": Is a directory\n" + "ipn: " + other + ": No such file or directory\n");
}

// More messages than a pipe holds: every one, in order, beside the screens
// of the file that can be read.
TEST_F(cli_input_files, AThousandMissingFilesAreEachReported) {
    const std::string good = dir.file("good", "a+b\n");
    std::vector<std::string> args;
    std::string want;
    for (int i = 0; i < 1000; i++) {
        args.push_back(dir / ("missing-file-with-a-long-name-" + std::to_string(i)));
        want += "ipn: " + args.back() + ": No such file or directory\n";
    }
    args.push_back(good);
    auto r = run_program("", nullptr, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_GT(want.size(), size_t(65536));
    EXPECT_EQ(r.err, want);
    EXPECT_EQ(r.out, run_program("a+b\n").out);
}

// A reader that goes early ends the program quietly, but a FILE that could
// not be read before it is still a failure.
TEST_F(cli_input_files, AReaderThatGoesKeepsTheFailureOfAFile) {
    const std::string good = dir.file("good", "a+b\n"), missing = dir / "missing";
    auto failed = run_reader_gone({missing, good});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "ipn: " + missing + ": No such file or directory\n");
    auto fine = run_reader_gone({good});
    EXPECT_EQ(fine.status, 0);
    EXPECT_EQ(fine.err, "");
}

} // namespace
