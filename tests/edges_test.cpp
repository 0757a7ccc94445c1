// The program at the edges of what it is given: descriptors numbered past
// FD_SETSIZE, a reader gone before the help is written, line ends of CR LF,
// a NUL byte.
#include "console/input/line_input.h"
#include "console/system/io.h"
#include "tests/support/program.h"
#include "tests/support/pty.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

// Fills descriptors 3 to FD_SETSIZE + 5 and raises the limit of open files,
// so that every descriptor the program opens is at FD_SETSIZE or above. In
// a child; ends it with 77 when the limit cannot be raised.
void take_low_descriptors() {
    rlimit r;
    getrlimit(RLIMIT_NOFILE, &r);
    if (r.rlim_max != RLIM_INFINITY && r.rlim_max < 4096) _exit(77);
    r.rlim_cur = 4096;
    setrlimit(RLIMIT_NOFILE, &r);
    int null = open("/dev/null", O_RDONLY);
    for (int fd = 3; fd <= FD_SETSIZE + 5; fd++)
        if (fd != null) dup2(null, fd);
}

// A FILE at FD_SETSIZE or above, in plain mode and with --steps: the same
// output as the same lines from standard input. Where the waits take only
// descriptors below FD_SETSIZE, the file is reported and the status is 1.
TEST(edges, FilesAtDescriptorsPastFdSetSize) {
    const std::string lines = "a+b*c\n(a\n";
    scratch_folder scratch;
    const std::string file = scratch.file("lines", lines);
    for (bool steps : {false, true}) {
        SCOPED_TRACE(steps ? "--steps" : "plain");
        std::vector<std::string> args;
        if (steps) args.push_back("--steps");
        auto want = run_program(lines, nullptr, args);
        args.push_back(file);
        auto r = run_program("", nullptr, args, take_low_descriptors);
        if (r.status == 77) GTEST_SKIP() << "the limit of open files cannot be raised";
        if (!IPN_WAIT_WITH_POLL) {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "ipn: " + file + ": " + strerror(EMFILE) + "\n");
            continue;
        }
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(want.out.empty());
        EXPECT_TRUE(r.out == want.out) << "the outputs differ";
    }
}

// Keyboard, output and FILE at FD_SETSIZE or above: the terminal display all
// the same, and the file's lines read.
TEST(edges, TerminalAtDescriptorsPastFdSetSize) {
    if (!IPN_WAIT_WITH_POLL) GTEST_SKIP() << "the terminal's wait takes low descriptors only";
    scratch_folder scratch;
    pty_setup setup;
    setup.args = {scratch.file("lines", "a+b\n")};
    setup.in_child = take_low_descriptors;
    pty_program p(setup);
    EXPECT_TRUE(p.row_is(8, "#                                       a"));
    p.send(" ");
    EXPECT_TRUE(p.row_is(9, "#+                                      a"));
    EXPECT_NE(p.out.find("\x1b["), std::string::npos) << "the screens as text";
    p.send("\x03");
    int st = p.finish();
    if (st == 77) GTEST_SKIP() << "the limit of open files cannot be raised";
    EXPECT_EQ(st, 130);
    EXPECT_TRUE(p.modes_kept());
}

// Standard output a pipe that nobody reads any more.
void reader_gone() {
    int p[2];
    if (pipe(p) != 0) _exit(126);
    close(p[0]);
    dup2(p[1], 1);
    close(p[1]);
}

// A reader that has gone before anything is written: -h and -V end quietly
// with status 0, as plain mode and --steps do.
TEST(edges, ReaderGoneBeforeTheOutput) {
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"-h"}, ""},        {{"--help"}, ""}, {{"-V"}, ""},
        {{"--version"}, ""}, {{}, "a+b\n"},    {{"--steps"}, "a+b\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.empty() ? "plain" : c.args[0]);
        auto r = run_program(c.input, nullptr, c.args, reader_gone);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
    }
}

// A line of 79 bytes is taken whether it ends in LF or in CR LF: the CR
// before the LF belongs to the line end. A CR anywhere else is in the line.
TEST(edges, CrBeforeLfIsPartOfTheLineEnd) {
    const std::string line79 = "a+b" + std::string(76, ' '), line80 = line79 + " ";
    const struct {
        const char *what;
        std::string input;
        bool taken;
    } cases[] = {
        {"79 bytes and LF", line79 + "\n", true},
        {"79 bytes and CR LF", line79 + "\r\n", true},
        {"80 bytes and CR LF", line80 + "\r\n", false},
        {"79 bytes, CR, CR LF", line79 + "\r\r\n", false},
        {"79 bytes, CR, at the end of input", line79 + "\r", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (bool steps : {false, true}) {
            auto r = run_program(c.input, nullptr,
                                 steps ? std::vector<std::string>{"--steps"}
                                       : std::vector<std::string>{});
            // The document has the result of a line taken, not its message.
            std::string want = !c.taken ? "Error 6, line too long"
                               : steps  ? "Inverse Polish notation: `ab+`"
                                        : "Syntax correct";
            EXPECT_NE(r.out.find(want), std::string::npos) << (steps ? "--steps" : "plain") << ":\n"
                                                           << r.out;
        }
    }
}

bool blank_only(char c) { return c == ' '; }

// The same where the CR ends one read of the line and the LF begins the
// next, with rules where a CR is no white space: the line's length leaves
// it out, and so does whether it goes on past the bytes kept.
TEST(edges, CrLfAcrossTwoReads) {
    set_line_rules({blank_only, '?'});
    const size_t run = 1 << 16; // the line input's reads from memory
    const struct {
        const char *what;
        std::string input;
        long len;
        bool tail;
    } cases[] = {
        {"blanks, CR | LF", "a" + std::string(run - 2, ' ') + "\r\nb\n", long(run - 1), false},
        {"blanks, CR | a blank", "a" + std::string(run - 2, ' ') + "\r \n", long(run + 1), true},
        {"blanks, CR at the end of input", "a" + std::string(run - 2, ' ') + "\r", long(run), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        read_from_memory(c.input.data(), c.input.size());
        char s[80];
        line_info info;
        ASSERT_NE(read_line(s, sizeof s, &info), nullptr);
        EXPECT_EQ(info.len, c.len);
        EXPECT_EQ(info.tail, c.tail);
    }
}

// A NUL byte is a control character, and is explained as one.
TEST(edges, NulIsExplainedAsAControlCharacter) {
    auto r = run_program(std::string("a\0+b\n", 5), nullptr, {"--steps"});
    EXPECT_NE(r.out.find("A control character is not part of an expression"), std::string::npos);
    EXPECT_EQ(r.out.find("outside plain ASCII"), std::string::npos);
}

} // namespace
