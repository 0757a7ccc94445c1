// The terminal display end to end, in a real terminal emulator.
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The leading blanks count: the row is compared as a whole, so the text must begin in the
// thirteenth column.
const char *title = "            Inverse Polish notation based on Dijkstra's algorithm";

// Drives a pane of 80 x 25 to the point where the frame is shown.
struct term : ::testing::Test {
    tmux t{80, 25};
    void SetUp() override {
        ASSERT_EQ(t.size(), "80x25\n");
        ASSERT_TRUE(t.start_program());
        ASSERT_TRUE(t.row_is(1, title));
        ASSERT_TRUE(t.row_is(3, "Enter input string:"));
    }
    // Presses a key and waits until row y shows what it should.
    void step(int y, const std::string &want) {
        t.type(" ");
        ASSERT_TRUE(t.row_is(y, want)) << "row " << y << ":\n" << t.screen();
    }
};

TEST_F(term, ConversionKeyByKeyWithColours) {
    t.type("(a + b)*c");
    ASSERT_TRUE(t.row_is(3, "Enter input string:(a + b)*c"));
    t.key("Enter");
    ASSERT_TRUE(t.row_is(4, " Compressed string:(a+b)*c#"));
    EXPECT_EQ(t.row(5), "Syntax correct");
    EXPECT_EQ(t.row(6), "Stack                                   Output tape");
    EXPECT_EQ(t.row(7), "");
    EXPECT_EQ(t.row(8), "#(");
    // The frame in yellow on blue (bright yellow, or bold brown), the labels
    // and the trace in white on red.
    auto has = [](const std::string &row, const char *a, const char *b = nullptr) {
        return row.find(a) != std::string::npos || (b && row.find(b) != std::string::npos);
    };
    std::string top = t.colours(1), label = t.colours(6), trace = t.colours(8);
    EXPECT_TRUE(has(top, "44m") && has(top, "93m", "1;33m")) << top;
    EXPECT_TRUE(has(label, "41m") && has(label, "97m", "1;37m")) << label;
    EXPECT_TRUE(has(trace, "41m") && has(trace, "97m", "1;37m")) << trace;
    step(9, "#(                                      a");
    step(10, "#(+                                     a");
    step(11, "#(+                                     ab");
    step(12, "#(                                      ab+");
    step(13, "#                                       ab+");
    step(14, "#*                                      ab+");
    step(15, "#*                                      ab+c");
    step(16, "#                                       ab+c*");
    step(25, "   notation ipn:ab+c*                                                  Any key");
    EXPECT_EQ(t.row(24), "   input string:(a+b)*c#");
    std::string summary = t.colours(25);
    EXPECT_TRUE(has(summary, "44m") && has(summary, "36m")) << summary; // cyan on blue
    t.type("x");
    ASSERT_TRUE(t.row_is(8, ""));
    EXPECT_EQ(t.row(3), "Enter input string:");
    ASSERT_TRUE(t.quit_by_ctrl_d());
    EXPECT_NE(t.screen().find("Enter input string:"), std::string::npos); // the frame stays
}

TEST_F(term, ErrorMessageRow) {
    t.type("a)+(b");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(5, "Error 5, right ) found before left ("));
    EXPECT_EQ(t.row(25), std::string(71, ' ') + "Any key");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(5, ""));
    ASSERT_TRUE(t.quit_by_ctrl_d());
}

TEST_F(term, CtrlCEndsWithStatus130) {
    t.type("a+b");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(8, "#                                       a"));
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

TEST_F(term, ArrowKeyIsOneKeyPress) {
    t.type("a+b");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(8, "#                                       a"));
    t.key("Up");
    ASSERT_TRUE(t.row_is(9, "#+                                      a"));
    t.key("F5");
    ASSERT_TRUE(t.row_is(10, "#+                                      ab"));
    // Had the sequences counted as several keys, the trace would be further on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(t.row(11), "");
}

TEST_F(term, PasteArrivesWhole) {
    t.command("set-buffer " + quote("((a+b)*(c-d))^e^f") + " \\; paste-buffer");
    ASSERT_TRUE(t.row_is(3, "Enter input string:((a+b)*(c-d))^e^f"));
    t.key("Enter");
    ASSERT_TRUE(t.row_is(5, "Syntax correct"));
}

TEST_F(term, LineEditing) {
    // 65 characters: the echo wraps onto row 4.
    std::string e = "a";
    for (int i = 0; i < 32; i++) e += "+a";
    t.type(e);
    ASSERT_TRUE(t.row_is(4, "+a+a"));
    for (int i = 0; i < 5; i++) t.key("BSpace");
    ASSERT_TRUE(t.row_is(4, ""));
    EXPECT_EQ(t.row(3), "Enter input string:" + e.substr(0, 60));
    t.key("C-u");
    ASSERT_TRUE(t.row_is(3, "Enter input string:"));
    // At most 79 characters are taken.
    t.type(std::string(85, 'b'));
    ASSERT_TRUE(t.row_is(4, std::string(18, 'b')));
    t.key("Enter");
    ASSERT_TRUE(t.row_is(5, "Error 6, line too long"));
    t.key("Enter");
    ASSERT_TRUE(t.row_is(3, "Enter input string:"));
    t.type("x");
    t.key("C-d"); // not the end of input on a line that holds something
    t.key("Enter");
    ASSERT_TRUE(t.row_is(5, "Syntax correct"));
}

TEST(term_size, LargerTerminalKeepsTheScreenTopLeft) {
    tmux t{100, 30};
    ASSERT_EQ(t.size(), "100x30\n");
    ASSERT_TRUE(t.shows("sh>"));
    // Fill the terminal, so that the clearing of the cells outside shows.
    t.type("for i in $(seq 30); do printf '%099d\\n' 0; done");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(29, std::string(99, '0')));
    t.start();
    ASSERT_TRUE(t.row_is(1, title));
    for (int y = 2; y <= 30; y++) EXPECT_EQ(t.row(y).find('0'), std::string::npos) << y;
    t.type("a");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(8, "#                                       a"));
    EXPECT_EQ(t.row(6), "Stack                                   Output tape");
    ASSERT_TRUE(t.quit_by_ctrl_c());
}

TEST(term_size, SmallerTerminalShowsANoticeUntilItFits) {
    tmux t{70, 20};
    ASSERT_EQ(t.size(), "70x20\n");
    ASSERT_TRUE(t.start_program());
    ASSERT_TRUE(t.shows("This terminal is 70 x 20; ipn needs 80 x 24."));
    t.resize(80, 25);
    ASSERT_TRUE(t.row_is(3, "Enter input string:"));
    EXPECT_EQ(t.row(1), title);
    t.type("a+b");
    ASSERT_TRUE(t.row_is(3, "Enter input string:a+b"));
    // One row short of the screen is still enough; one more is not, nor is
    // one column short.
    for (auto [w, h] : {std::pair{60, 25}, {80, 23}, {79, 24}}) {
        t.resize(w, h);
        ASSERT_TRUE(t.shows("This terminal is " + std::to_string(w) + " x " + std::to_string(h) +
                            "; ipn needs 80 x 24."));
        t.resize(80, 24);
        ASSERT_TRUE(t.row_is(2, "Enter input string:a+b"));
    }
    t.resize(80, 25);
    ASSERT_TRUE(t.row_is(3, "Enter input string:a+b"));
    t.key("Enter");
    ASSERT_TRUE(t.row_is(5, "Syntax correct"));
}

// Two panes, one of 80 x 24 and one of 80 x 25, given the same keys: the
// short one shows every row of the other but row 2, cell for cell.
struct term_short : ::testing::Test {
    tmux full{80, 25}, short_form{80, 24};
    void SetUp() override {
        for (tmux *t : {&full, &short_form}) { ASSERT_TRUE(t->start_program()); }
        ASSERT_TRUE(full.row_is(1, title));
        ASSERT_TRUE(short_form.row_is(1, title));
    }
    void type(const std::string &keys) {
        full.type(keys);
        short_form.type(keys);
    }
    // The short pane's rows, 1 to 24, from the full pane's rows 1 and 3 to 25.
    static std::string without_row_2(const std::string &screen) {
        size_t row_2 = screen.find('\n') + 1;
        return screen.substr(0, row_2) + screen.substr(screen.find('\n', row_2) + 1);
    }
    // Waits until the short pane shows the full pane's screen less its row 2;
    // with colours, compares the colours of every row too.
    void same(bool colours = false) {
        std::string expected;
        ASSERT_TRUE(short_form.until([&](const std::string &s) {
            expected = without_row_2(full.screen());
            return s == expected;
        })) << "expected:\n"
            << expected << "shown:\n"
            << short_form.screen();
        if (!colours) return;
        std::vector<std::string> short_looks = short_form.every_row_looks(),
                                 full_looks = full.every_row_looks();
        ASSERT_EQ(short_looks.size(), 24u);
        ASSERT_EQ(full_looks.size(), 25u);
        for (int r = 1; r <= 24; r++)
            EXPECT_EQ(short_looks[size_t(r - 1)], full_looks[size_t(r == 1 ? 0 : r)])
                << "row " << r;
    }
    // Gives both panes a key and waits until the full one has taken it.
    void press(const std::string &key) {
        std::string before = full.screen();
        type(key);
        ASSERT_TRUE(full.until([&](const std::string &s) { return s != before; }));
    }
};

TEST_F(term_short, EveryRowButTheRuleThroughAWholeTrace) {
    ASSERT_NE(full.looks(1).find(" /-/44;I/93/44;n/93/44;"), std::string::npos) << full.looks(1);
    same(true);
    // 22 actions: the trace scrolls from the seventeenth.
    type("a + b*c^d^e-f/g%h");
    ASSERT_TRUE(full.row_is(3, "Enter input string:a + b*c^d^e-f/g%h"));
    same();
    press("\r");
    ASSERT_TRUE(full.row_is(8, "#                                       a"));
    same(true);
    for (int action = 2; action <= 22; action++) {
        press(" ");
        same(action == 17);
    }
    ASSERT_TRUE(full.row_is(23, std::string("#").append(39, ' ') + "abcde^^*+fg/h%-"));
    press(" ");
    ASSERT_TRUE(full.row_is(24, "   input string:a+b*c^d^e-f/g%h#"));
    same(true);
    press(" ");
    ASSERT_TRUE(full.row_is(3, "Enter input string:"));
    same(true);
}

TEST_F(term_short, GrowsToTheFullScreenAndBack) {
    type("a*b\r");
    ASSERT_TRUE(full.row_is(8, "#                                       a"));
    same();
    short_form.resize(80, 25);
    ASSERT_TRUE(
        short_form.row_is(2, "            -----------------------------------------------------"));
    ASSERT_TRUE(short_form.until([&](const std::string &s) { return s == full.screen(); }));
    std::vector<std::string> short_looks = short_form.every_row_looks(),
                             full_looks = full.every_row_looks();
    ASSERT_EQ(short_looks.size(), 25u);
    ASSERT_EQ(full_looks.size(), 25u);
    for (size_t r = 0; r < 25; r++) EXPECT_EQ(short_looks[r], full_looks[r]) << "row " << r + 1;
    type(" ");
    ASSERT_TRUE(full.row_is(9, "#*                                      a"));
    ASSERT_TRUE(short_form.until([&](const std::string &s) { return s == full.screen(); }));
    short_form.resize(80, 24);
    same(true);
    press(" ");
    ASSERT_TRUE(full.row_is(10, "#*                                      ab"));
    same(true);
    ASSERT_TRUE(short_form.quit_by_ctrl_c());
}

TEST(term_file, LinesFromAFileKeysFromTheTerminal) {
    tmux t{80, 25};
    ASSERT_TRUE(t.start_program(" < " + t.dir.file("ex.txt", "a*b\n\n")));
    ASSERT_TRUE(t.row_is(3, "Enter input string:a*b"));
    ASSERT_TRUE(t.row_is(8, "#                                       a"));
    for (int i = 0; i < 4; i++) t.key("Space");
    ASSERT_TRUE(t.row_is(25, "   notation ipn:ab*" + std::string(52, ' ') + "Any key"));
    t.key("Space");
    ASSERT_TRUE(t.row_is(25, std::string(71, ' ') + "Any key")); // the blank line
    t.key("Space");
    ASSERT_TRUE(t.ended_with(0));
}

TEST(term_file, FilesThenTypedLinesThenFilesAgain) {
    tmux t{80, 25};
    const std::string one = t.dir.file("one", "a"), two = t.dir.file("two", "c\n");
    const std::string missing = t.dir / "missing";
    // The missing file's message waits until the terminal is the shell's again.
    ASSERT_TRUE(t.start_program(" " + one + " " + missing + " - " + two));
    ASSERT_TRUE(t.row_is(3, "Enter input string:a"));
    for (int i = 0; i < 2; i++) t.key("Space");
    ASSERT_TRUE(t.row_is(3, "Enter input string:"));
    t.type("b");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(8, "#                                       b"));
    EXPECT_EQ(t.screen().find("missing"), std::string::npos);
    for (int i = 0; i < 2; i++) t.key("Space");
    ASSERT_TRUE(t.row_is(3, "Enter input string:"));
    t.key("C-d");
    ASSERT_TRUE(t.row_is(3, "Enter input string:c"));
    for (int i = 0; i < 2; i++) t.key("Space");
    ASSERT_TRUE(t.shows("ipn: " + missing + ": No such file or directory\nrc=1")) << t.screen();
    EXPECT_TRUE(t.modes_kept());
}

} // namespace

namespace {

TEST(term_jobs, CtrlZSuspendsAndTheResumeDrawsTheScreenAgain) {
    tmux t{80, 25};
    ASSERT_TRUE(t.start_alone());
    ASSERT_TRUE(t.row_is(1, title));
    t.type("a*b");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(8, "#                                       a"));
    t.key("C-z");
    ASSERT_TRUE(t.shows("Stopped"));
    // While it is stopped the terminal is the shell's again.
    t.type("stty -g > " + t.dir.path + "/after; clear; fg");
    t.key("Enter");
    ASSERT_TRUE(t.row_is(1, title));
    EXPECT_EQ(t.row(3), "Enter input string:a*b");
    EXPECT_EQ(t.row(5), "Syntax correct");
    EXPECT_EQ(t.row(8), "#                                       a");
    t.key("Space");
    ASSERT_TRUE(t.row_is(9, "#*                                      a"));
    EXPECT_TRUE(t.modes_kept());
    t.key("C-c");
    ASSERT_TRUE(t.shows("sh>"));
}

} // namespace
