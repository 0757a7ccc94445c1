// Signals and faults through a pseudo-terminal: the program must end as it
// should, wherever it waits, and always leave the terminal's modes as it
// found them.
#include "tests/support/pty.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char *title = "            Inverse Polish notation based on Dijkstra's algorithm";
const char *restore = "\x1b[r\x1b[0m\x1b[?25h\x1b[25;1H\r\n\x1b[J";

// Brings a program to its prompt, or into the middle of a trace.
void reach(pty_program &p, bool trace) {
    ASSERT_TRUE(p.row_is(3, "Enter input string:"));
    ASSERT_EQ(p.screen.row(1), title);
    if (!trace) return;
    p.send("a+b*c\r");
    ASSERT_TRUE(p.row_is(8, "#                                       a"));
    p.send(" ");
    ASSERT_TRUE(p.row_is(9, "#+                                      a"));
}

// Ends the program with the signal sig, or with Ctrl-C typed for 0: it must
// end with the status given and leave the terminal's modes as it found them.
void end_by(pty_program &p, int sig, int status) {
    if (sig)
        kill(p.pid, sig);
    else
        p.send("\x03");
    EXPECT_EQ(p.finish(), status);
    EXPECT_TRUE(p.modes_kept());
}

// A pipe for standard input whose writing end the test holds and never
// writes: the program waits for a line that does not come.
struct silent_pipe {
    int fd[2] = {-1, -1};
    silent_pipe() {
        if (pipe(fd) != 0) perror("pipe");
        fcntl(fd[1], F_SETFD, FD_CLOEXEC);
    }
    ~silent_pipe() {
        close(fd[0]);
        close(fd[1]);
    }
};

TEST(faults, SignalsEndTheProgramAndRestoreTheTerminal) {
    const struct {
        int sig;
        int status;
    } cases[] = {
        {SIGINT, 130},
        {SIGTERM, 128 + SIGTERM},
        {SIGHUP, 128 + SIGHUP},
        {SIGQUIT, 128 + SIGQUIT},
        {SIGSEGV, 128 + SIGSEGV},
        {SIGABRT, 128 + SIGABRT},
        // Signals the program has no use for end it as by default too.
        {SIGUSR1, 128 + SIGUSR1},
        {SIGUSR2, 128 + SIGUSR2},
        {SIGALRM, 128 + SIGALRM},
        {SIGPIPE, 128 + SIGPIPE},
        {SIGXCPU, 128 + SIGXCPU},
        {SIGXFSZ, 128 + SIGXFSZ},
        {SIGVTALRM, 128 + SIGVTALRM},
        {SIGPROF, 128 + SIGPROF},
        {SIGTRAP, 128 + SIGTRAP},
        {SIGSYS, 128 + SIGSYS},
#ifdef SIGRTMIN
        {SIGRTMIN, 128 + SIGRTMIN},
        {SIGRTMAX, 128 + SIGRTMAX},
#endif
    };
    for (const auto &c : cases)
        for (bool trace : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(c.sig)) +
                         (trace ? " during a trace" : " at the prompt"));
            pty_program p;
            reach(p, trace);
            end_by(p, c.sig, c.status);
            // Colours reset and the cursor shown, on a fresh line below the screen.
            EXPECT_NE(p.out.rfind(restore), std::string::npos);
            // The last frame stays, moved up one line for the shell's prompt.
            EXPECT_EQ(p.screen.row(2).substr(0, 19), "Enter input string:");
        }
}

TEST(faults, CtrlCAsAKey) {
    for (bool ctty : {true, false}) {
        SCOPED_TRACE(ctty ? "as a signal" : "as a byte");
        pty_program p(ctty);
        reach(p, true);
        end_by(p, 0, 130);
    }
}

// While a line is awaited from a pipe that stays silent, or read from an
// endless line, the signals and the keyboard's Ctrl-C still end the program.
TEST(faults, SignalsAndCtrlCWhileALineIsRead) {
    const struct {
        const char *what;
        const char *input; // nullptr: a silent pipe
        int sig;           // 0: Ctrl-C typed
        int status;
    } cases[] = {
        {"Ctrl-C, a silent pipe", nullptr, 0, 130},
        {"SIGTERM, a silent pipe", nullptr, SIGTERM, 128 + SIGTERM},
        {"SIGHUP, a silent pipe", nullptr, SIGHUP, 128 + SIGHUP},
        {"Ctrl-C, an endless line", "/dev/zero", 0, 130},
        {"SIGTERM, an endless line", "/dev/zero", SIGTERM, 128 + SIGTERM},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        silent_pipe silent;
        pty_setup setup;
        setup.input = c.input;
        if (!c.input) setup.input_fd = silent.fd[0];
        pty_program p(setup);
        ASSERT_TRUE(p.row_is(3, "Enter input string:"));
        end_by(p, c.sig, c.status);
    }
}

// A terminal that takes no more output (it stopped reading) holds the program
// in a write, where a signal or Ctrl-C must still end it.
TEST(faults, EndsWhileTheTerminalDoesNotRead) {
    const struct {
        int sig; // 0: Ctrl-C typed
        int status;
    } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 128 + SIGHUP}, {0, 130}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sig ? strsignal(c.sig) : "Ctrl-C");
        pty_program p;
        reach(p, false);
        p.hold_output(true);
        p.send("a+b\r "); // each key draws: the program sits in a write
        ASSERT_TRUE(p.until([&] { return p.unread() == 0; }));
        end_by(p, c.sig, c.status);
        p.hold_output(false);
    }
}

// A terminal left non-blocking by another program: a write that would block
// waits until the terminal takes more, and the display goes on to the end.
TEST(faults, NonBlockingOutputWaitsAndGoesOn) {
    pty_setup setup;
    setup.non_blocking = true;
    pty_program p(setup);
    reach(p, false);
    p.hold_output(true);
    p.send("a+b\r");
    ASSERT_TRUE(p.until([&] { return p.unread() == 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the write waits meanwhile
    p.hold_output(false);
    ASSERT_TRUE(p.row_is(8, "#                                       a"));
    p.send(" ");
    ASSERT_TRUE(p.row_is(9, "#+                                      a"));
    end_by(p, 0, 130);
    EXPECT_NE(p.out.rfind(restore), std::string::npos) << "the cursor shown, the colours reset";
}

TEST(faults, TerminalClosedUnderTheProgram) {
    for (bool ctty : {true, false}) {
        for (bool trace : {false, true}) {
            SCOPED_TRACE(std::string(ctty ? "hung up" : "read fails") +
                         (trace ? " in a trace" : ""));
            pty_program p(ctty);
            reach(p, trace);
            close(p.master);
            p.master = -1;
            int st = p.finish();
            EXPECT_TRUE(st == 0 || st == 128 + SIGHUP) << st;
            EXPECT_LT(p.cpu(), 0.5) << "it must end, not spin";
        }
    }
}

TEST(faults, EndOfInputAtThePromptAndOnTheKeyboard) {
    pty_program p;
    reach(p, false);
    p.send("\x04");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_TRUE(p.modes_kept());
    EXPECT_EQ(p.screen.row(2), "Enter input string:") << "the frame scrolled up by one line";
}

// Standard input closed, or a directory, or standard output not writable:
// the end of input, or a message and status 1, never a hang.
TEST(faults, StandardDescriptorsClosedOrUnusable) {
    scratch_folder scratch;
    const char *dir = scratch.path.c_str();
    const struct {
        const char *what;
        bool input_closed;
        const char *input;
        bool output_read_only;
        int status;
        std::string error;
    } cases[] = {
        {"standard input closed", true, nullptr, false, 0, ""},
        {"a directory as standard input", false, dir, false, 1, "ipn: -: Is a directory\n"},
        {"standard output open for reading only", false, nullptr, true, 1,
         "ipn: cannot write the output: Bad file descriptor\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = scratch / "error";
        pty_setup setup;
        setup.input_closed = c.input_closed;
        setup.input = c.input;
        setup.output_read_only = c.output_read_only;
        setup.error = error.c_str();
        pty_program p(setup);
        EXPECT_EQ(p.finish(), c.status);
        EXPECT_TRUE(p.modes_kept());
        EXPECT_EQ(file_text(error), c.error);
    }
}

// Keys that send several codes are one key press each: none of their bytes
// reaches the line.
TEST(faults, EveryEscapeSequenceIsOneKeyPress) {
    const struct {
        const char *what;
        std::string keys;
    } cases[] = {
        {"an arrow", "\x1b[A"},
        {"F1 of a console that sends ESC [ [ A", "\x1b[[A"},
        {"F5 of a console that sends ESC [ [ E", "\x1b[[E"},
        {"Alt with an arrow", "\x1b\x1b[A"},
        {"a control sequence of 6 KB", "\x1b[" + std::string(6000, '1') + "~"},
        {"an OSC reply", "\x1b]11;rgb:0000/0000/0000\x07"},
        {"an OSC reply ended by ST", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"},
        {"a DCS reply", "\x1bP1$r0m\x1b\\"},
    };
    pty_program p;
    reach(p, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        p.send(c.keys + "a");
        EXPECT_TRUE(p.row_is(3, "Enter input string:a"));
        p.send("\x15"); // Ctrl-U
        ASSERT_TRUE(p.row_is(3, "Enter input string:"));
    }
    // In a trace a sequence is one step.
    p.send("a+b\r");
    ASSERT_TRUE(p.row_is(8, "#                                       a"));
    p.send("\x1b[[A");
    ASSERT_TRUE(p.row_is(9, "#+                                      a"));
    p.send("\x1b]11;rgb:0000/0000/0000\x07");
    ASSERT_TRUE(p.row_is(10, "#+                                      ab"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(p.screen.row(11), "") << "a sequence counted as several keys";
}

// A sequence whose bytes a slow link splits, 50 ms apart, is still one key
// press. A loaded machine may delay the second part past the wait, so the
// case passes when one of a few tries does.
TEST(faults, SplitEscapeSequenceIsOneKeyPress) {
    pty_program p;
    reach(p, false);
    bool whole = false;
    for (int attempt = 0; attempt < 3 && !whole; attempt++) {
        p.send("\x1b[");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        p.send("Ax");
        ASSERT_TRUE(p.until([&] { return p.screen.row(3).back() == 'x'; }));
        whole = p.screen.row(3) == "Enter input string:x";
        p.send("\x15");
        ASSERT_TRUE(p.row_is(3, "Enter input string:"));
    }
    EXPECT_TRUE(whole) << "the rest of the sequence was typed";
}

// Typed lines obey the rule of lines from a file: one over 79 bytes is too
// long, even when what fits of it is correct; Backspace takes back a whole
// UTF-8 character.
TEST(faults, TypedLinesAsLongAsFileLines) {
    std::string a81 = "a";
    for (int i = 0; i < 20; i++) a81 += " + a";
    ASSERT_EQ(a81.size(), 81u);
    const struct {
        const char *what;
        std::string keys;
        const char *message;
    } cases[] = {
        {"85 bytes, its first 79 correct", "a+b" + std::string(82, ' ') + "\r",
         "Error 6, line too long"},
        {"81 bytes, its first 79 end in an operator", a81 + "\r", "Error 6, line too long"},
        {"79 bytes", a81.substr(0, 77) + "  \r", "Syntax correct"},
        {"85 bytes, Backspace back to 79", "a+b" + std::string(82, ' ') + "\x7f\r",
         "Syntax correct"},
        {"a two-byte character taken back", "x\xc3\xa9\x7f+y\r", "Syntax correct"},
        {"a three-byte character taken back", "x\xe2\x82\xac\x7f+y\r", "Syntax correct"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pty_program p;
        reach(p, false);
        p.send(c.keys);
        EXPECT_TRUE(p.row_is(5, c.message));
    }
}

// A paste far longer than a line rings the bell once for each batch of bytes
// read, not once for each byte.
TEST(faults, LongPasteRingsTheBellOncePerRead) {
    const size_t size = 1 << 20;
    pty_program p;
    reach(p, false);
    std::thread paste([&] { p.send(std::string(size, 'a') + "\r"); });
    EXPECT_TRUE(p.row_is(5, "Error 6, line too long", 30000));
    paste.join();
    size_t bells = size_t(std::count(p.out.begin(), p.out.end(), '\a'));
    EXPECT_GE(bells, 1u);
    EXPECT_LT(bells, size / 100) << "a bell for every few bytes";
    p.send("\x04\x04");
}

// Keys pressed while the terminal is too small for the screen are dropped,
// not kept for later; Ctrl-C still ends the program.
TEST(faults, KeysDuringTheNoticeAreDropped) {
    pty_setup setup;
    setup.width = 70, setup.height = 20;
    {
        pty_program p(setup);
        ASSERT_TRUE(p.row_is(1, "This terminal is 70 x 20; ipn needs 80 x 24."));
        // Stopped, the program cannot read the keys before they have all
        // arrived; once it has read them, the terminal grows.
        kill(p.pid, SIGSTOP);
        int st = 0;
        ASSERT_EQ(waitpid(p.pid, &st, WUNTRACED), p.pid);
        p.send("a+b\r");
        ASSERT_TRUE(p.until([&] { return p.unread() == 4; }));
        kill(p.pid, SIGCONT);
        ASSERT_TRUE(p.until([&] { return p.unread() == 0; }));
        p.resize(80, 25);
        ASSERT_TRUE(p.row_is(1, title));
        p.send("c");
        ASSERT_TRUE(p.row_is(3, "Enter input string:c"));
        EXPECT_EQ(p.screen.row(5), "") << "no line was entered";
        p.send("\x03");
        EXPECT_EQ(p.finish(), 130);
    }
    pty_program p(setup);
    ASSERT_TRUE(p.row_is(1, "This terminal is 70 x 20; ipn needs 80 x 24."));
    p.send("\x03");
    EXPECT_EQ(p.finish(), 130);
    EXPECT_TRUE(p.modes_kept());
}

// NO_COLOR: no colour at all, all else as usual; TERM=dumb: the screens as
// text, without a single escape.
TEST(faults, NoColourAndADumbTerminal) {
    {
        pty_setup setup;
        setup.env = {"NO_COLOR=1"};
        pty_program p(setup);
        reach(p, true);
        p.send("\x03");
        EXPECT_EQ(p.finish(), 130);
        for (size_t at = p.out.find("\x1b["); at != std::string::npos;
             at = p.out.find("\x1b[", at + 1)) {
            size_t end = p.out.find_first_not_of("0123456789;?", at + 2);
            if (end != std::string::npos && p.out[end] == 'm') {
                EXPECT_EQ(p.out.substr(at, end + 1 - at), "\x1b[0m") << "a colour was sent";
            }
        }
        EXPECT_EQ(p.screen.bad, "");
    }
    {
        pty_setup setup;
        setup.env = {"NO_COLOR="}; // empty: colours as usual
        pty_program p(setup);
        reach(p, false);
        EXPECT_NE(p.out.find("\x1b[44m"), std::string::npos);
        EXPECT_NE(p.out.find("\x1b[93m"), std::string::npos);
    }
    pty_setup setup;
    setup.env = {"TERM=dumb"};
    pty_program p(setup);
    p.send("a+b\n");
    ASSERT_TRUE(p.until([&] { return p.out.find("Syntax correct") != std::string::npos; }));
    p.send("\x04");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_EQ(p.out.find('\x1b'), std::string::npos);
    EXPECT_NE(p.out.find("   notation ipn:ab+"), std::string::npos);
}

} // namespace
