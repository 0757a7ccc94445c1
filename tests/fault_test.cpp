// Signals and faults through a pseudo-terminal: the program must end as it
// should and always leave the terminal's modes as it found them.
#include "pty.h"

#include <gtest/gtest.h>

namespace {

const char *title = "            Inverse Polish notation based on Dijkstra's algorithm";

// Brings a program to its prompt, or into the middle of a trace.
void reach(ptyrun &p, bool trace) {
    ASSERT_TRUE(p.rowis(3, "Enter input string:"));
    ASSERT_EQ(p.screen.row(1), title);
    if (!trace) return;
    p.send("a+b*c\r");
    ASSERT_TRUE(p.rowis(8, "#                                       a"));
    p.send(" ");
    ASSERT_TRUE(p.rowis(9, "#+                                      a"));
}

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
    };
    for (const auto &c : cases)
        for (bool trace : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(c.sig)) +
                         (trace ? " during a trace" : " at the prompt"));
            ptyrun p;
            reach(p, trace);
            kill(p.pid, c.sig);
            EXPECT_EQ(p.finish(), c.status);
            EXPECT_TRUE(p.modeskept());
            // Colours reset and the cursor shown, on a fresh line below the screen.
            EXPECT_NE(p.out.rfind("\x1b[0m\x1b[?25h\x1b[25;1H\r\n"), std::string::npos);
            // The last frame stays, moved up one line for the shell's prompt.
            EXPECT_EQ(p.screen.row(2).substr(0, 19), "Enter input string:");
        }
}

TEST(faults, CtrlCAsAKey) {
    for (bool ctty : {true, false}) {
        ptyrun p(ctty);
        reach(p, true);
        p.send("\x03");
        EXPECT_EQ(p.finish(), 130) << (ctty ? "as a signal" : "as a byte");
        EXPECT_TRUE(p.modeskept());
    }
}

TEST(faults, TerminalClosedUnderTheProgram) {
    for (bool ctty : {true, false}) {
        for (bool trace : {false, true}) {
            SCOPED_TRACE(std::string(ctty ? "hung up" : "read fails") +
                         (trace ? " in a trace" : ""));
            ptyrun p(ctty);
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
    ptyrun p;
    reach(p, false);
    p.send("\x04");
    EXPECT_EQ(p.finish(), 0);
    EXPECT_TRUE(p.modeskept());
    EXPECT_EQ(p.screen.row(2), "Enter input string:") << "the frame scrolled up by one line";
}

} // namespace
