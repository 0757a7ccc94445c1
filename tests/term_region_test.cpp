// The scroll region the terminal display keeps while the trace runs, given
// back whole on every way out: the keys and signals that end the program in
// the middle of a scrolling trace, on the small terminal; a resize to the
// 24-row form, the notice of a terminal too small and a resize to one with
// the panel, with every screen exact after each; and Ctrl-Z in a real
// terminal emulator, the region whole while the program is stopped.
#include "tests/support/pty.h"
#include "tests/support/screen_text.h"
#include "tests/support/scroll_frames.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Sends a key at every key wait until frame `upto`, each shown exactly.
void step_to(pty_program &p, const std::vector<trace_frame> &frames, size_t from, size_t upto,
             panel_place where) {
    for (size_t i = from; i <= upto; i++) {
        if (i > from) p.send(" ");
        ASSERT_TRUE(p.until([&] { return frame_difference(p.screen, frames[i], where).empty(); }))
            << "screen " << i << ": " << frame_difference(p.screen, frames[i], where);
        ASSERT_EQ(p.screen.bad, "");
    }
}

// A frame of the trace after it has scrolled for a while, in the middle of
// lines that take two rows.
constexpr size_t scrolled_frame = 80;

struct way_out {
    const char *name;
    const char *keys; // sent, or
    int sig;          // else sent as a signal
    int status;       // the exit status, or 128 + the signal
};

const way_out ways_out[] = {
    {"Ctrl-C", "\x03", 0, 130},
    {"Ctrl-\\", "\x1c", 0, 128 + SIGQUIT},
    {"SIGTERM", nullptr, SIGTERM, 128 + SIGTERM},
    {"SIGHUP", nullptr, SIGHUP, 128 + SIGHUP},
    {"a crash", nullptr, SIGSEGV, 128 + SIGSEGV},
};

// Every way out in the middle of a scrolling trace, with the trace window as
// the scroll region, leaves the whole terminal as the region and the cursor
// shown; on a wide terminal with the panel too.
TEST(term_region, EveryWayOutGivesTheWholeTerminalBack) {
    for (auto [w, h] : {std::pair{80, 25}, std::pair{130, 30}}) {
        std::vector<trace_frame> frames = frames_for(scrolling_line + "\n", w, h);
        ASSERT_GT(frames.size(), scrolled_frame);
        panel_place where = place_of(w, h, true);
        for (const way_out &o : ways_out) {
            std::string on =
                std::string(o.name) + " on " + std::to_string(w) + "x" + std::to_string(h);
            pty_setup setup;
            setup.width = (unsigned short)w, setup.height = (unsigned short)h;
            pty_program p(setup);
            p.screen = vt(w, h);
            p.screen.has_margins = false;
            ASSERT_TRUE(p.until([&] {
                return p.screen.row(3).rfind("Enter input string:", 0) == 0;
            })) << on;
            p.send(scrolling_line + "\r");
            step_to(p, frames, 0, scrolled_frame, where);
            if (::testing::Test::HasFatalFailure()) return;
            if (w == cols) {
                ASSERT_EQ(p.screen.top, 6) << on << ": the trace window is the scroll region";
                ASSERT_EQ(p.screen.bottom, 22) << on;
            }
            if (o.keys)
                p.send(o.keys);
            else
                kill(p.pid, o.sig);
            EXPECT_EQ(p.finish(), o.status) << on;
            EXPECT_TRUE(whole(p.screen))
                << on << ": rows " << p.screen.top << " to " << p.screen.bottom;
            EXPECT_TRUE(p.screen.visible) << on;
            EXPECT_EQ(p.screen.bad, "") << on;
            EXPECT_TRUE(p.modes_kept()) << on;
        }
    }
}

// Resized in the middle of a scrolling trace, to the 24-row form, then to a
// size too small, then to one with the panel beside the screen, on a
// terminal that keeps its scroll region through a resize: every screen is
// exact at each size, and the notice is shown with the whole terminal as
// the region.
TEST(term_region, ResizesAndTheNoticeInTheMiddleOfATrace) {
    std::vector<trace_frame> at25 = frames_for(scrolling_line + "\n", 80, 25),
                             at24 = frames_for(scrolling_line + "\n", 80, 24),
                             wide = frames_for(scrolling_line + "\n", 130, 30);
    ASSERT_GT(at25.size(), scrolled_frame + 20);
    ASSERT_NE(text(at25[scrolled_frame].view, 23).rfind('#', 0), 0u)
        << "the last trace line takes two rows";
    pty_program p;
    p.screen.has_margins = false;
    ASSERT_TRUE(p.row_is(3, "Enter input string:"));
    p.send(scrolling_line + "\r");
    step_to(p, at25, 0, scrolled_frame, panel_place::none);
    ASSERT_EQ(p.screen.top, 6);

    // The program is waiting for a key: nothing more comes before the resize.
    p.resize(80, 24);
    p.screen.resize(80, 24);
    step_to(p, at24, scrolled_frame, scrolled_frame + 10, panel_place::none);
    ASSERT_EQ(p.screen.top, 5) << "the trace window of the 24-row form is the scroll region";

    p.resize(79, 24);
    p.screen.resize(79, 24);
    ASSERT_TRUE(p.row_is(1, "This terminal is 79 x 24; ipn needs 80 x 24."));
    EXPECT_TRUE(whole(p.screen)) << "rows " << p.screen.top << " to " << p.screen.bottom;
    EXPECT_EQ(p.screen.bad, "");

    p.resize(130, 30);
    p.screen.resize(130, 30);
    step_to(p, wide, scrolled_frame + 10, at25.size() - 1, panel_place::beside);
    p.send("\x03");
    EXPECT_EQ(p.finish(), 130);
    EXPECT_TRUE(whole(p.screen));
}

// Ctrl-Z in the middle of a scrolling trace: while the program is stopped
// the shell has the whole terminal as its region; back in the foreground the
// screens go on exactly.
TEST(term_region, SuspendedTheShellHasTheWholeTerminal) {
    std::vector<trace_frame> frames = frames_for(scrolling_line + "\n", 80, 25);
    tmux t{80, 25};
    ASSERT_TRUE(t.start_alone());
    ASSERT_TRUE(t.enter_line(scrolling_line));
    auto shows = [&](size_t i) {
        return t.until([&](const std::string &pane) {
            std::string want;
            for (int y = 1; y <= rows; y++) {
                std::string r;
                for (int x = 0; x < cols; x++) r += glyph(frames[i].view.c[y - 1][x].ch);
                want += r.erase(r.find_last_not_of(' ') + 1) + "\n";
            }
            std::string got;
            size_t at = 0;
            for (int y = 0; y < rows; y++) {
                size_t end = pane.find('\n', at);
                std::string r =
                    pane.substr(at, end == std::string::npos ? std::string::npos : end - at);
                got += r.erase(r.find_last_not_of(' ') + 1) + "\n";
                at = end == std::string::npos ? pane.size() : end + 1;
            }
            return got == want;
        });
    };
    for (size_t i = 0; i <= scrolled_frame; i++) {
        if (i > 0) t.type(" ");
        ASSERT_TRUE(shows(i)) << "screen " << i << ":\n" << t.screen();
    }
    ASSERT_EQ(t.scroll_region(), "6 22\n");
    t.key("C-z");
    ASSERT_TRUE(t.shows("Stopped"));
    EXPECT_EQ(t.scroll_region(), "0 24\n");
    t.type("stty -g > " + t.dir / "after" + "; fg");
    t.key("Enter");
    ASSERT_TRUE(shows(scrolled_frame)) << t.screen();
    for (size_t i = scrolled_frame + 1; i < frames.size(); i++) {
        t.type(" ");
        ASSERT_TRUE(shows(i)) << "screen " << i << ":\n" << t.screen();
    }
    EXPECT_TRUE(t.modes_kept()) << "while it was stopped";
    t.key("C-c");
    ASSERT_TRUE(t.shows("sh>"));
    EXPECT_EQ(t.scroll_region(), "0 24\n");
}

} // namespace
