// The main loop through the plain display, end to end through the built
// program with its standard input from a file and its output in a pipe.
#include "tests/support/program.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string frame[3] = {
    "            Inverse Polish notation based on Dijkstra's algorithm",
    "            -----------------------------------------------------",
    "Enter input string:",
};

// A whole screen as the plain display writes it, from its non-empty rows.
std::string whole_screen(std::vector<std::pair<int, std::string>> rows_given) {
    std::string r[26];
    for (auto &[y, t] : rows_given) r[y] = t;
    std::string s;
    for (int y = 1; y <= 25; y++) s += r[y] + "\n";
    return s + "\f\n";
}

std::string any_key(const std::string &before = "") {
    return before + std::string(71 - before.size(), ' ') + "Any key";
}

// Splits plain output into its screens, checking the form of each.
std::vector<std::string> screens(const std::string &out) {
    std::vector<std::string> s;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find("\f\n", at);
        EXPECT_NE(end, std::string::npos) << "output ends inside a screen";
        if (end == std::string::npos) break;
        s.push_back(out.substr(at, end + 2 - at));
        at = end + 2;
    }
    return s;
}

TEST(plain, BlankLinesShowOnlyThePrompt) {
    const std::string want =
        whole_screen({{1, frame[0]}, {2, frame[1]}, {3, frame[2]}, {25, any_key()}});
    for (const char *line : {"\n", "   \t  \n", "\r\n"}) {
        auto r = run_program(line);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, want) << "line " << testing::PrintToString(std::string(line));
    }
    // A blank line longer than the buffer is still blank.
    auto r = run_program(std::string(100000, ' ') + "\n");
    EXPECT_EQ(r.out, want);
}

TEST(plain, EndOfInputAtThePrompt) {
    auto r = run_program("");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(plain, ErrorScreenExactly) {
    auto r = run_program("a + * b\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, whole_screen({{1, frame[0]},
                                   {2, frame[1]},
                                   {3, frame[2] + "a + * b"},
                                   {4, " Compressed string:a+*b#"},
                                   {5, "Error 3, invalid character pair"},
                                   {25, any_key()}}));
}

TEST(plain, ConversionScreens) {
    auto r = run_program("(a+b)*c\n");
    auto s = screens(r.out);
    ASSERT_EQ(s.size(), 10u);
    const std::vector<std::pair<int, std::string>> head = {
        {1, frame[0]},
        {2, frame[1]},
        {3, frame[2] + "(a+b)*c"},
        {4, " Compressed string:(a+b)*c#"},
        {5, "Syntax correct"},
        {6, "Stack                                   Output tape"},
    };
    auto first = head;
    first.push_back({8, "#("});
    EXPECT_EQ(s[0], whole_screen(first));
    auto last = head;
    const char *trace[] = {"#(", "#(", "#(+", "#(+", "#(", "#", "#*", "#*", "#"};
    const char *tape[] = {"", "a", "a", "ab", "ab+", "ab+", "ab+", "ab+c", "ab+c*"};
    for (int i = 0; i < 9; i++) {
        std::string t = trace[i];
        if (*tape[i]) t += std::string(40 - t.size(), ' ') + tape[i];
        last.push_back({8 + i, t});
    }
    last.push_back({24, "   input string:(a+b)*c#"});
    last.push_back({25, any_key("   notation ipn:ab+c*")});
    EXPECT_EQ(s[9], whole_screen(last));
}

TEST(plain, SeveralLinesAndALastLineWithoutLineEnd) {
    auto r = run_program("a\n\nb+\nc");
    auto s = screens(r.out);
    ASSERT_EQ(s.size(), 2u + 1 + 1 + 2);
    EXPECT_NE(s[1].find("   notation ipn:a "), std::string::npos);
    EXPECT_NE(s[2].find("Enter input string:\n\n\n"), std::string::npos);
    EXPECT_NE(s[3].find("Error 3, invalid character pair"), std::string::npos);
    EXPECT_NE(s[5].find("Enter input string:c\n"), std::string::npos);
    EXPECT_NE(s[5].find("   notation ipn:c "), std::string::npos);
    EXPECT_EQ(r.status, 0);
}

TEST(plain, LineTooLong) {
    const struct {
        std::string line;
        bool toolong;
    } cases[] = {
        {std::string(79, 'a'), true},                    // 79 squeezed characters
        {std::string(80, 'a'), true},                    // 80 bytes
        {"a+b" + std::string(77, ' '), true},            // 80 bytes, most of them blanks
        {"a+b" + std::string(76, ' '), false},           // 79 bytes
        {std::string(5000000, 'x'), true},               // far longer than any buffer
        {std::string("a").append(200, ' ') + "b", true}, // past the buffer, not blank
    };
    for (const auto &c : cases) {
        auto r = run_program(c.line + "\nq\n");
        auto s = screens(r.out);
        ASSERT_GE(s.size(), 2u);
        bool err = s[0].find("\nError 6, line too long\n") != std::string::npos;
        EXPECT_EQ(err, c.toolong) << c.line.size() << " bytes";
        if (c.toolong) {
            // No compression: the echo of the first 79 bytes stands on rows 3 and 4.
            std::string echo = c.line.substr(0, 79);
            std::string row3 = frame[2] + echo.substr(0, 61);
            row3.erase(row3.find_last_not_of(' ') + 1);
            EXPECT_NE(s[0].find("\n" + row3 + "\n"), std::string::npos);
            EXPECT_EQ(s[0].find("Compressed"), std::string::npos);
        }
        // The next line is read as a line of its own.
        EXPECT_NE(r.out.find("Enter input string:q\n"), std::string::npos);
        EXPECT_EQ(r.status, 0);
    }
}

TEST(plain, ControlAndHighBytesNeverReachTheOutput) {
    std::string line = "a";
    for (int c = 1; c < 256; c++)
        if (c != '\n') line += char(c);
    auto r = run_program(line.substr(0, 70) + "\n" + "\x1b[2J\x1b]0;x\a\xc3\xa9\n");
    for (unsigned char c : r.out)
        EXPECT_TRUE((c >= 32 && c <= 126) || c == '\n' || c == '\f') << int(c);
    EXPECT_NE(r.out.find("Enter input string:?[2J?]0;x???\n"), std::string::npos);
}

TEST(plain, NulByteIsACharacterOfClassOther) {
    auto r = run_program(std::string("a\0+b\n", 5) + std::string("\0\n", 2));
    auto s = screens(r.out);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NE(s[0].find("Enter input string:a?+b\n Compressed string:a?+b#\n"
                        "Error 2, invalid character\n"),
              std::string::npos);
    EXPECT_NE(s[1].find("Compressed string:?#\nError 1, invalid begin char\n"), std::string::npos);
}

TEST(plain, CrlfLineEnds) {
    auto r = run_program("a+b\r\n(c)\r\n");
    auto s = screens(r.out);
    ASSERT_EQ(s.size(), 5u + 4u);
    EXPECT_NE(s[0].find("Enter input string:a+b\n Compressed string:a+b#\nSyntax correct\n"),
              std::string::npos);
    EXPECT_NE(s[8].find("   notation ipn:c "), std::string::npos);
}

TEST(plain, WhitespaceInTheEchoShowsAsBlanks) {
    auto r = run_program("a\t+\vb\f\r\n");
    EXPECT_NE(r.out.find("Enter input string:a + b\n"), std::string::npos);
}

TEST(plain, OutputErrors) {
    // Not every system has a device that is always full.
    if (access("/dev/full", W_OK) == 0) {
        auto full = run_program("a\n", "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "ipn: cannot write the output: No space left on device\n");
    }
    auto closed = run_program("a\n", "");
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(std::count(closed.err.begin(), closed.err.end(), '\n'), 1);
    EXPECT_NE(closed.err.find("ipn: cannot write the output"), std::string::npos);
}

// A closed standard input is the end of input; a read error is a message
// and status 1.
TEST(plain, InputClosedOrUnreadable) {
    auto closed = run_with_input(-1);
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.out, "");
    EXPECT_EQ(closed.err, "");
    scratch_folder dir;
    int fd = open(dir.path.c_str(), O_RDONLY);
    auto unreadable = run_with_input(fd);
    close(fd);
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.out, "");
    EXPECT_EQ(unreadable.err, "ipn: -: Is a directory\n");
}

// A pipe left non-blocking by the program that started us says EAGAIN when
// it is full: the output waits for the reader and loses nothing, as the
// screens and the step table both show.
TEST(plain, NonBlockingOutputWaitsForTheReader) {
    std::string input;
    for (int i = 0; i < 100; i++) input += "a+b*c^d^e-f/g%h\n";
    for (const std::vector<std::string> &args : {std::vector<std::string>{}, {"--steps"}}) {
        const std::string want = run_program(input, nullptr, args).out;
        ASSERT_GT(want.size(), 65536u) << "more than a pipe holds";
        int fd = input_file(input);
        ASSERT_GE(fd, 0) << "the input written";
        int po[2];
        ASSERT_EQ(pipe(po), 0);
        fcntl(po[1], F_SETFL, fcntl(po[1], F_GETFL) | O_NONBLOCK);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(fd, 0), dup2(po[1], 1);
            close(po[0]), close(po[1]), close(fd);
            setsid();
            exec_program(args);
        }
        close(po[1]), close(fd);
        usleep(300 * 1000); // the pipe fills meanwhile
        std::string got;
        char b[65536];
        for (ssize_t n; (n = read(po[0], b, sizeof b)) > 0;) got.append(b, size_t(n));
        close(po[0]);
        int st = 0;
        waitpid(pid, &st, 0);
        EXPECT_EQ(status_of(st), 0) << args.size();
        EXPECT_TRUE(got == want) << args.size() << ": " << got.size() << " of " << want.size();
    }
}

// The step table takes a closed standard input as the end of input too.
TEST(plain, StepsWithStandardInputClosed) {
    auto closed = run_with_input(-1, nullptr, {"--steps"});
    EXPECT_EQ(closed.status, 0);
    EXPECT_EQ(closed.err, "");
}

TEST(plain, HugeLinesInConstantMemory) {
    const struct {
        size_t size;
        char fill;
        const char *what;
    } cases[] = {
        {100u << 20, 'x', "a 100 MB line"},
        {100u << 20, ' ', "a blank line of 100 MB"},
        {1u << 30, 'y', "1 GB of input"},
    };
    // Memory stays flat: the peak resident size (KiB) of a short line, plus
    // a little, is all a huge one may take.
    const long base = run_streamed(1, 'x', "\na\n").max_resident;
    for (const auto &c : cases) {
        auto r = run_streamed(c.size, c.fill, "\na\n");
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_LT(r.max_resident, base + 2048) << c.what << ": peak resident size in KiB";
        bool blank = c.fill == ' ';
        EXPECT_EQ(r.tail.find("Error 6, line too long") != std::string::npos, !blank) << c.what;
        EXPECT_NE(r.tail.find("   notation ipn:a "), std::string::npos) << c.what;
    }
}

TEST(plain, ReaderThatClosesEarlyEndsItQuietly) {
    // The status of ipn, and all it wrote on standard error.
    std::string cmd = std::string("{ yes a+b | head -n 100000 | ") + IPN_PATH +
                      " 2>&3 | head -c 100 >/dev/null; echo ${PIPESTATUS[2]}; } 3>&1";
    FILE *p = popen(("bash -c '" + cmd + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char b[256] = {};
    size_t n = fread(b, 1, sizeof b - 1, p);
    pclose(p);
    EXPECT_EQ(std::string(b, n), "0\n");
}

// --evaluate: in place of the summary's own screen, one for each symbol of
// the result, the value stack in the trace window and the summary below it,
// then the tree; a refused line has none, and without it the screens are as
// ever.
TEST(plain, EvaluateWritesTheEvaluationsScreens) {
    auto plain = screens_of(run_program("2*3-4\na+\n").out);
    auto r = run_program("2*3-4\na+\n", nullptr, {"--evaluate"});
    EXPECT_EQ(r.status, 0);
    auto s = screens_of(r.out);
    ASSERT_EQ(plain.size(), 7u + 1 + 1);
    ASSERT_EQ(s.size(), 7u + 5 + 1 + 1);
    for (size_t i = 0; i < 7; i++) EXPECT_EQ(s[i], plain[i]) << i;
    const char *tops[] = {"2", "3", "(2*3) = 6", "4", "((2*3)-4) = 2"};
    for (size_t k = 0; k < 5; k++) {
        const auto &screen = s[7 + k];
        ASSERT_EQ(screen.size(), 25u);
        EXPECT_EQ(screen[5], "Value stack                             Evaluation step " +
                                 std::to_string(k + 1) + " of 5");
        size_t y = 6;
        while (y + 1 < 23 && !screen[y + 1].empty()) y++;
        EXPECT_EQ(screen[y], tops[k]) << "the top entry, on the lowest row";
        EXPECT_EQ(screen[23], plain[7][23]);
        EXPECT_EQ(screen[24], plain[7][24]);
    }
    EXPECT_EQ(s[12][5].rfind("Expression tree", 0), 0u) << s[12][5];
    EXPECT_EQ(s.back(), plain.back()) << "the refused line as ever";
}

} // namespace
