// Signals and faults through a pseudo-terminal: the program must end as it
// should, wherever it waits, and always leave the terminal's modes as it
// found them.
#include "tests/support/pty.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#ifdef __linux__
#include <sys/personality.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ; // not declared by every system's headers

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

// Reads until what the program wrote ends with the restore sequence, as
// after the terminal was given back at the end: the terminal may pass on
// the last bytes after the program has ended. False when they do not come.
bool ends_restored(pty_program &p) {
    auto done = [&] {
        size_t n = strlen(restore);
        return p.out.size() >= n && p.out.compare(p.out.size() - n, n, restore) == 0;
    };
    return p.until(done, 2000);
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

TEST(fault, SignalsEndTheProgramAndRestoreTheTerminal) {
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

TEST(fault, CtrlCAsAKey) {
    for (bool ctty : {true, false}) {
        SCOPED_TRACE(ctty ? "as a signal" : "as a byte");
        pty_program p(ctty);
        reach(p, true);
        end_by(p, 0, 130);
    }
}

// While a line is awaited from a pipe that stays silent, or read from an
// endless line, the signals and the keyboard's Ctrl-C still end the program.
TEST(fault, SignalsAndCtrlCWhileALineIsRead) {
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
TEST(fault, EndsWhileTheTerminalDoesNotRead) {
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
TEST(fault, NonBlockingOutputWaitsAndGoesOn) {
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

// The terminal closed: SIGHUP ends the program, or when it does not come
// (no controlling terminal, or SIGHUP ignored as under nohup) the keyboard's
// read fails. What was left to work through was not: never status 0.
TEST(fault, TerminalClosedUnderTheProgram) {
    scratch_folder scratch;
    const std::string lines = scratch.file("lines", "a+b\nc\n");
    const struct {
        const char *what;
        bool ctty, ignore_hangup, from_file;
    } cases[] = {
        {"hung up", true, false, false},
        {"read fails", false, false, false},
        {"hung up with SIGHUP ignored", true, true, false},
        {"hung up with SIGHUP ignored, lines from a file", true, true, true},
    };
    for (const auto &c : cases) {
        for (bool trace : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (trace ? " in a trace" : ""));
            pty_setup setup;
            setup.ctty = c.ctty;
            if (c.ignore_hangup) setup.in_child = [] { signal(SIGHUP, SIG_IGN); };
            if (c.from_file) setup.args = {lines};
            pty_program p(setup);
            if (c.from_file) {
                ASSERT_TRUE(p.row_is(8, "#                                       a"));
                if (trace) {
                    p.send(" ");
                    ASSERT_TRUE(p.row_is(9, "#+                                      a"));
                }
            } else {
                reach(p, trace);
            }
            close(p.master);
            p.master = -1;
            int st = p.finish();
            if (c.ctty && !c.ignore_hangup)
                EXPECT_TRUE(st == 1 || st == 128 + SIGHUP) << st;
            else
                EXPECT_EQ(st, 1);
            EXPECT_LT(p.cpu(), 0.5) << "it must end, not spin";
        }
    }
}

TEST(fault, EndOfInputAtThePromptAndOnTheKeyboard) {
    pty_program p;
    reach(p, false);
    p.send("\x04");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_TRUE(p.modes_kept());
    EXPECT_EQ(p.screen.row(2), "Enter input string:") << "the frame scrolled up by one line";
}

// Standard input closed, or a directory, or standard output not writable:
// the end of input, or a message and status 1, never a hang.
TEST(fault, StandardDescriptorsClosedOrUnusable) {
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
TEST(fault, EveryEscapeSequenceIsOneKeyPress) {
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
        {"an X10 mouse report", "\x1b[M !!"},
        {"an X10 mouse report past ASCII", "\x1b[M\xe0\xff\x7f"},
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
TEST(fault, SplitEscapeSequenceIsOneKeyPress) {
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
TEST(fault, TypedLinesAsLongAsFileLines) {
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
TEST(fault, LongPasteRingsTheBellOncePerRead) {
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
TEST(fault, KeysDuringTheNoticeAreDropped) {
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
TEST(fault, NoColourAndADumbTerminal) {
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

// A FIFO that no program writes, named as FILE: its open must not hold the
// program outside the wait, where the keyboard and the signals are watched.
// It is waited for as a line is, and read once a writer comes.
TEST(fault, AFifoWithoutAWriterIsWaitedForAsALineIs) {
    const struct {
        const char *what;
        int sig; // 0: Ctrl-C typed; -1: a writer comes
        int status;
    } cases[] = {
        {"Ctrl-C", 0, 130},
        {"SIGTERM", SIGTERM, 128 + SIGTERM},
        {"SIGHUP", SIGHUP, 128 + SIGHUP},
        {"a writer comes", -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_folder dir;
        std::string fifo = dir.path + "/fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        pty_setup setup;
        setup.args = {fifo};
        pty_program p(setup);
        ASSERT_TRUE(p.row_is(3, "Enter input string:")) << "held in the open";
        if (c.sig > 0) {
            kill(p.pid, c.sig);
        } else if (c.sig == 0) {
            p.send("\x03");
        } else {
            int w = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            ASSERT_GE(w, 0) << "the program has it open for reading";
            ASSERT_EQ(write(w, "a+b\n", 4), 4);
            close(w);
            ASSERT_TRUE(p.row_is(3, "Enter input string:a+b"));
            ASSERT_TRUE(p.row_is(5, "Syntax correct"));
            for (int i = 0; i < 5; i++) p.send(" "); // the trace and the key prompt
        }
        EXPECT_EQ(p.finish(), c.status);
        EXPECT_TRUE(p.modes_kept());
    }
}

// /dev/tty names the controlling terminal, standard input here: as FILE it
// is typed at the prompt, echoed, and Ctrl-C ends the program at once.
TEST(fault, DevTtyAsFileIsTypedAtThePrompt) {
    pty_setup setup;
    setup.args = {"/dev/tty"};
    pty_program p(setup);
    reach(p, false);
    p.send("a+b");
    EXPECT_TRUE(p.row_is(3, "Enter input string:a+b")) << "typing is echoed";
    p.send("\r");
    EXPECT_TRUE(p.row_is(5, "Syntax correct")) << "Enter ends the line";
    p.send("\x03");
    EXPECT_EQ(p.finish(), 130);
    EXPECT_TRUE(p.modes_kept());
}

// With standard error on the terminal, the messages for files that cannot be
// opened wait until the terminal is given back, and then every one comes, in
// order, whatever their number and length.
TEST(fault, MessagesHeldForTheTerminalAreAllWritten) {
    scratch_folder dir;
    const std::string blank = dir.file("blank", "\n");
    std::vector<std::string> many;
    for (int i = 0; i < 100; i++) many.push_back(dir.path + "/missing-" + std::to_string(i));
    std::string long_name = dir.path + "/";
    while (long_name.size() < 4067) long_name += "abcdefghij/";
    long_name.resize(4067);
    const struct {
        const char *what;
        std::vector<std::string> missing;
    } cases[] = {{"100 missing files", many}, {"a name of 4,067 bytes", {long_name}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        pty_setup setup;
        setup.args = c.missing;
        setup.args.push_back(blank);
        setup.in_child = [] { dup2(1, 2); };
        pty_program p(setup);
        ASSERT_TRUE(p.until([&] { return p.screen.row(25).find("Any key") != std::string::npos; }));
        EXPECT_EQ(p.out.find("ipn: "), std::string::npos) << "written over the screen";
        p.send(" ");
        EXPECT_EQ(p.finish(), 1);
        std::string want;
        for (const auto &name : c.missing)
            want += "ipn: " + name + ": No such file or directory\r\n";
        auto after = [&] {
            size_t at = p.out.rfind(restore);
            return at == std::string::npos ? "" : p.out.substr(at + strlen(restore));
        };
        // The terminal may pass on the last bytes after the program has ended.
        p.until([&] { return after().size() >= want.size(); }, 2000);
        ASSERT_NE(p.out.rfind(restore), std::string::npos);
        std::string got = after();
        EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), long(c.missing.size()));
        EXPECT_TRUE(got == want) << "the messages differ";
    }
}

// Alt with a key that introduces a string (Alt-Shift-P, Alt-], Alt-Shift-X,
// Alt-_, Alt-^) is one key press: what is typed after it, at a typist's
// pace or as a held key repeats, is typed as usual.
TEST(fault, AltKeysThatIntroduceStrings) {
    pty_program p;
    reach(p, false);
    for (const char *alt : {"\x1bP", "\x1b]", "\x1bX", "\x1b_", "\x1b^"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(alt)));
        p.send(alt);
        for (char c : std::string("a+b*c")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            p.send(std::string(1, c));
        }
        EXPECT_TRUE(p.row_is(3, "Enter input string:a+b*c"));
        p.send("\x15");
        ASSERT_TRUE(p.row_is(3, "Enter input string:"));
        std::string held;
        for (int i = 0; i < 20; i++) held += alt;
        p.send(held + "a");
        EXPECT_TRUE(p.row_is(3, "Enter input string:a")) << "a held key";
        p.send("\x15");
        ASSERT_TRUE(p.row_is(3, "Enter input string:"));
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

// Starts the program with a stack of limit bytes, less the pad bytes of an
// environment of its own, at the same place on every run, and waits for its
// prompt or its end; *at_prompt says which came.
std::unique_ptr<pty_program> start_with_stack(size_t limit, size_t pad, bool *at_prompt) {
    pty_setup setup;
    setup.in_child = [limit, pad] {
    // Without address randomisation the stack's layout is the same every
    // time (Linux alone says how to turn it off).
#ifdef __linux__
        if (personality(ADDR_NO_RANDOMIZE) == -1) _exit(77);
#else
        _exit(77);
#endif
        // The environment lives on the stack too: only the pad, so that what
        // the limit leaves does not depend on the caller's.
        static char *no_environment[] = {nullptr};
        environ = no_environment;
        if (pad > 0) setenv("PAD", std::string(pad, 'x').c_str(), 1);
        rlimit r;
        getrlimit(RLIMIT_STACK, &r);
        r.rlim_cur = limit;
        setrlimit(RLIMIT_STACK, &r);
    };
    auto p = std::make_unique<pty_program>(setup);
    auto ended = [&] {
        siginfo_t info = {};
        return waitid(P_PID, id_t(p->pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == p->pid;
    };
    p->until([&] { return p->screen.row(3) == "Enter input string:" || ended(); });
    *at_prompt = p->screen.row(3) == "Enter input string:";
    return p;
}

// With a stack too small for a large frame the program either runs or dies
// of its fault; either way the terminal is given back. The frame's buffers
// are off the stack, so 16 KiB are enough (with the sanitizers, whose frames
// are larger, their own report may end it first). Where the stack runs out
// with the terminal taken, a crash handler on a stack of its own gives it
// back: so it does with the least stack that falls short of the prompt, on
// the way to the first frame.
TEST(fault, AStackOverflowGivesTheTerminalBack) {
    for (size_t kib : {8, 12, 16, 24, 32}) {
        SCOPED_TRACE(std::to_string(kib) + " KiB of stack");
        bool ran;
        auto p = start_with_stack(kib * 1024, 0, &ran);
        if (ran) {
            p->send("a+b*c\r");
            ran = p->row_is(8, "#                                       a");
        }
        if (ran) p->send("\x03");
        int st = p->finish();
        if (st == 77) GTEST_SKIP() << "the address layout cannot be fixed here";
        EXPECT_TRUE(st == 130 || st == 128 + SIGSEGV || (sanitized && st == 1)) << st;
        EXPECT_TRUE(p->modes_kept());
        if (kib >= 16 && !sanitized) { EXPECT_EQ(st, 130) << "the program ran out of stack"; }
    }
    // The least pad that keeps the program from its prompt, in 16-byte steps.
    const size_t limit = 32 * 1024;
    size_t runs = 0, falls_short = limit;
    while (falls_short - runs > 16) {
        size_t pad = (runs + falls_short) / 2;
        bool ran;
        auto p = start_with_stack(limit, pad, &ran);
        if (ran) p->send("\x03");
        p->finish();
        EXPECT_TRUE(p->modes_kept()) << pad << " bytes of pad";
        (ran ? runs : falls_short) = pad;
    }
    bool ran;
    auto p = start_with_stack(limit, falls_short, &ran);
    ASSERT_FALSE(ran);
    int st = p->finish();
    if (!sanitized) { EXPECT_EQ(st, 128 + SIGSEGV); }
    EXPECT_TRUE(p->modes_kept());
    EXPECT_TRUE(ends_restored(*p)) << "the terminal was not taken, or not given back";
}

// --play on a terminal too small for the screen: the play waits while the
// notice is shown, and goes on once the screen is back.
TEST(fault, PlayPausesBehindTheNotice) {
    scratch_folder scratch;
    pty_setup setup;
    setup.width = 70, setup.height = 20;
    setup.args = {"--play", "0.1", scratch.file("lines", "a\n")};
    pty_program p(setup);
    ASSERT_TRUE(p.row_is(1, "This terminal is 70 x 20; ipn needs 80 x 24."));
    EXPECT_EQ(p.finish(2000), -1) << "played through behind the notice";
    p.resize(80, 25);
    EXPECT_TRUE(p.row_is(3, "Enter input string:a")) << "the screens were shown";
    EXPECT_EQ(p.finish(), 0);
    EXPECT_TRUE(p.modes_kept());
}

// In a pipeline at a shell, Ctrl-C and Ctrl-\\ end the whole job and Ctrl-Z
// stops it whole, as the terminal has them do for any program: the shell
// waits for no program of it, and shows the status of the signal.
TEST(fault, ControlKeysActOnTheWholePipeline) {
    const struct {
        const char *what, *key;
        int status;
    } cases[] = {
        {"Ctrl-C", "C-c", 130},
        {"Ctrl-\\", "C-\\\\", 128 + SIGQUIT},
        {"Ctrl-Z, then fg and Ctrl-C", "C-z", 130},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tmux t{80, 25};
        t.type("ulimit -c 0; stty -g > " + t.dir.path + "/before; sleep 100 | " + IPN_PATH);
        t.key("Enter");
        ASSERT_TRUE(t.row_is(3, "Enter input string:"));
        t.key(c.key);
        if (strcmp(c.key, "C-z") == 0) {
            ASSERT_TRUE(t.shows("Stopped")) << "the shell still waits for sleep";
            t.type("fg");
            t.key("Enter");
            ASSERT_TRUE(t.row_is(1, title));
            ASSERT_TRUE(t.row_is(3, "Enter input string:"));
            t.key("C-c");
        }
        // The shell's prompt first: what is typed while the program still
        // ends would be its keys, not the shell's.
        ASSERT_TRUE(t.shows("sh>")) << "the shell still waits for sleep";
        // The status after the modes are saved: once it shows, they are.
        t.type("status=$?; stty -g > " + t.dir.path + "/after; echo rc=$status");
        t.key("Enter");
        EXPECT_TRUE(t.shows("rc=" + std::to_string(c.status))) << "the shell still waits for sleep";
        EXPECT_TRUE(t.modes_kept());
    }
}

// A SIGWINCH that brings no new size draws nothing: a key typed after it
// sends just what the same key sends without one. A new size still has the
// terminal drawn whole.
TEST(fault, AResizeSignalWithoutANewSizeDrawsNothing) {
    pty_setup setup;
    setup.width = 130, setup.height = 30; // the panel beside the screen
    pty_program p(setup);
    p.screen = vt(130, 30);
    // Row y of the screen, left of the panel.
    auto shows = [&](int y, const std::string &text) {
        return p.until([&] {
            std::string r = p.screen.row(y).substr(0, 80);
            return r.erase(r.find_last_not_of(' ') + 1) == text;
        });
    };
    ASSERT_TRUE(shows(3, "Enter input string:"));
    // The panel has text once a line has been worked through.
    p.send("a\r");
    ASSERT_TRUE(shows(8, "#                                       a"));
    p.send(" ");
    ASSERT_TRUE(shows(
        25, "   notation ipn:a                                                      Any key"));
    p.send(" ");
    ASSERT_TRUE(shows(3, "Enter input string:"));
    auto typed = [&](const std::string &key, const std::string &line) {
        size_t from = p.out.size();
        p.send(key);
        EXPECT_TRUE(shows(3, "Enter input string:" + line));
        return p.out.substr(from);
    };
    std::string alone = typed("x", "x");
    kill(p.pid, SIGWINCH);
    std::string after_signal = typed("y", "xy");
    EXPECT_EQ(after_signal.size(), alone.size()) << "drawn after the signal: " << after_signal;
    size_t from = p.out.size();
    p.resize(130, 31);
    ASSERT_TRUE(p.until([&] { return p.out.find("\x1b[2J", from) != std::string::npos; }))
        << "a new size, and the terminal not drawn again";
    p.send("\x03");
    EXPECT_EQ(p.finish(), 130);
}

} // namespace
