// The screen model's operations, edge cases first.
#include "console/model/conio.h"
#include "console/model/screen.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct screen_model : ::testing::Test {
    void SetUp() override { screen_init(); }
};

struct curcase {
    const char *name;
    void (*ops)();
    int x, y; // the cursor expected afterwards, in screen coordinates
};

const curcase cursor_cases[] = {
    {"line feed keeps the column", [] { gotoxy(5, 3), cprintf("\n"); }, 5, 4},
    {"text ending in the last column wraps at once", [] { gotoxy(78, 1), cprintf("abc"); }, 1, 2},
    {"wrap inside a window", [] { window(10, 5, 20, 8), gotoxy(10, 2), cprintf("xy"); }, 10, 7},
    {"gotoxy outside the window is ignored",
     [] { window(10, 5, 20, 8), gotoxy(3, 2), gotoxy(12, 1), gotoxy(1, 5); }, 12, 6},
    {"gotoxy to column 0 is ignored", [] { gotoxy(4, 4), gotoxy(0, 1); }, 4, 4},
    {"window off the screen is ignored", [] { gotoxy(7, 7), window(1, 1, 81, 25); }, 7, 7},
    {"window inside out is ignored", [] { gotoxy(7, 7), window(10, 10, 9, 12); }, 7, 7},
    {"window of one cell", [] { window(80, 25, 80, 25), cprintf("a"); }, 80, 25},
    {"window puts the cursor top-left", [] { window(3, 4, 60, 20); }, 3, 4},
    {"clrscr puts the cursor top-left", [] { window(3, 4, 60, 20), gotoxy(5, 5), clrscr(); }, 3, 4},
    {"delline keeps the cursor", [] { gotoxy(9, 5), delline(); }, 9, 5},
    {"line feed on the bottom row stays there", [] { gotoxy(4, 25), cprintf("\n"); }, 4, 25},
};

TEST_F(screen_model, CursorAfterOperations) {
    for (const auto &c : cursor_cases) {
        screen_init();
        c.ops();
        EXPECT_EQ(scr.x, c.x) << c.name;
        EXPECT_EQ(scr.y, c.y) << c.name;
    }
}

TEST_F(screen_model, WhereIsRelativeToTheWindow) {
    window(11, 7, 80, 23);
    gotoxy(3, 4);
    EXPECT_EQ(wherex(), 3);
    EXPECT_EQ(wherey(), 4);
}

TEST_F(screen_model, LineFeedAfterFullRowLeavesBlankRow) {
    gotoxy(41, 1);
    for (int i = 0; i < 40; i++) cprintf("%c", 'a' + i % 26);
    cprintf("\n");
    cprintf("z");
    EXPECT_EQ(text(scr, 2), "");
    EXPECT_EQ(text(scr, 3), "z");
}

TEST_F(screen_model, ScrollMovesTheWindowAloneAndBlanksInCurrentColours) {
    gotoxy(1, 6), cprintf("above");
    gotoxy(1, 9), cprintf("below");
    gotoxy(1, 7), cprintf("top");
    gotoxy(1, 8), cprintf("bottom");
    window(1, 7, 80, 8);
    textbackground(4);
    gotoxy(1, 2);
    cprintf("\n");
    EXPECT_EQ(text(scr, 6), "above");
    EXPECT_EQ(text(scr, 7), "bottom");
    EXPECT_EQ(text(scr, 8), "");
    EXPECT_EQ(text(scr, 9), "below");
    EXPECT_EQ(scr.c[7][0].bg, 4);
    EXPECT_EQ(scr.c[6][0].bg, 0); // moved up with its own colours
}

TEST_F(screen_model, ScrollOfPartialWidthWindowKeepsOtherColumns) {
    for (int y = 1; y <= 3; y++) gotoxy(1, y), cprintf("%s", "0123456789");
    window(3, 1, 5, 3);
    gotoxy(1, 3);
    cprintf("\n");
    EXPECT_EQ(text(scr, 1), "0123456789");
    EXPECT_EQ(text(scr, 2), "0123456789");
    EXPECT_EQ(text(scr, 3), "01   56789");
}

TEST_F(screen_model, WrapOnTheBottomRowScrolls) {
    window(1, 24, 80, 25);
    cprintf("first");
    gotoxy(1, 2);
    for (int i = 0; i < 80; i++) cprintf("x");
    EXPECT_EQ(text(scr, 24), std::string(80, 'x'));
    EXPECT_EQ(text(scr, 25), "");
    EXPECT_EQ(wherey(), 2);
    EXPECT_EQ(wherex(), 1);
}

TEST_F(screen_model, DellineInsideTheWindow) {
    for (int y = 1; y <= 6; y++) gotoxy(1, y), cprintf("row%c and more", '0' + y);
    window(1, 2, 80, 5);
    textbackground(2);
    gotoxy(4, 2);
    delline();
    EXPECT_EQ(text(scr, 1), "row1 and more");
    EXPECT_EQ(text(scr, 2), "row2 and more");
    EXPECT_EQ(text(scr, 3), "row4 and more");
    EXPECT_EQ(text(scr, 4), "row5 and more");
    EXPECT_EQ(text(scr, 5), "");
    EXPECT_EQ(scr.c[4][0].bg, 2);
    EXPECT_EQ(text(scr, 6), "row6 and more");
}

TEST_F(screen_model, DellineOnTheBottomRowBlanksIt) {
    gotoxy(1, 25), cprintf("last");
    gotoxy(1, 25);
    delline();
    EXPECT_EQ(text(scr, 25), "");
}

TEST_F(screen_model, ClrscrBlanksOnlyTheWindow) {
    for (int y = 1; y <= 3; y++) gotoxy(1, y), cprintf("abcdef");
    window(2, 2, 4, 2);
    textbackground(1), textcolor(14);
    clrscr();
    EXPECT_EQ(text(scr, 1), "abcdef");
    EXPECT_EQ(text(scr, 2), "a   ef");
    EXPECT_EQ(scr.c[1][1].bg, 1);
    EXPECT_EQ(scr.c[1][4].bg, 0);
}

TEST_F(screen_model, CprintfFormatsAndColours) {
    textcolor(14), textbackground(1);
    cprintf(" Compressed string:%s|%c|100%%", "a+b#", 'q');
    EXPECT_EQ(text(scr, 1), " Compressed string:a+b#|q|100%");
    EXPECT_EQ(scr.c[0][0].fg, 14);
    EXPECT_EQ(scr.c[0][0].bg, 1);
}

TEST_F(screen_model, ColoursAreMasked) {
    textcolor(31), textbackground(12);
    cprintf("a");
    EXPECT_EQ(scr.c[0][0].fg, 15);
    EXPECT_EQ(scr.c[0][0].bg, 4);
}

TEST_F(screen_model, BytesOutsidePrintableAsciiShowAsQuestionMarks) {
    cprintf("%c%c%c%c", 0x1b, 0x7f, 0xe9, 'a');
    EXPECT_EQ(text(scr, 1), "???a");
    EXPECT_EQ(scr.c[0][0].ch, 0x1b); // the model keeps the byte itself
}

// What the row versions say of each row against the screen before: the
// row it was then (-1 - that row), a blank row (its version), or the
// order in which its new version first appears.
std::vector<std::int64_t> version_pattern(const screen &before) {
    std::vector<std::int64_t> p;
    std::vector<std::uint64_t> fresh;
    for (int y = 0; y < rows; y++) {
        std::uint64_t v = scr.row_version[y];
        int was = 0;
        while (was < rows && before.row_version[was] != v) was++;
        if (was < rows) {
            p.push_back(-1 - was);
        } else if (v & blank_row_version) {
            p.push_back(std::int64_t(v & 0xffff));
        } else {
            size_t k = 0;
            while (k < fresh.size() && fresh[k] != v) k++;
            if (k == fresh.size()) fresh.push_back(v);
            p.push_back(std::int64_t(rows + k));
        }
    }
    return p;
}

// Every way of printing bytes writes them as putch does one by one: the
// cells, the cursor and what the row versions tell, through wraps, line
// feeds and scrolls, in windows of every shape.
TEST_F(screen_model, EveryWayOfPrintingWritesAsPutch) {
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char *ways[] = {"%s", "literal", "%c as char", "%c as int"};
    for (int round = 0; round < 3000; round++) {
        for (int i = pick(0, 6); i > 0; i--) random_operation(rng);
        std::string s;
        for (int i = pick(0, 200); i > 0; i--) {
            int c = pick(0, 9) == 0 ? '\n' : pick(0, 5) == 0 ? pick(1, 255) : pick(32, 126);
            s += char(c == '%' ? '+' : c); // a literal format holds no conversion
        }
        const screen before = scr;
        for (unsigned char c : s) putch(c);
        const screen want = scr;
        std::vector<std::int64_t> want_versions = version_pattern(before);
        for (const char *way : ways) {
            scr = before;
            std::string w = way;
            if (w == "%s")
                cprintf("%s", s.c_str());
            else if (w == "literal")
                cprintf(s.c_str());
            else if (w == "%c as char")
                for (char c : s) cprintf("%c", c);
            else
                for (unsigned char c : s) cprintf("%c", int(c));
            ASSERT_EQ(memcmp(scr.c, want.c, sizeof scr.c), 0) << way << ", round " << round;
            ASSERT_EQ(scr.x, want.x) << way << ", round " << round;
            ASSERT_EQ(scr.y, want.y) << way << ", round " << round;
            ASSERT_EQ(version_pattern(before), want_versions) << way << ", round " << round;
        }
    }
}

// A scroll of whole rows moves the versions with the cells, and a row whose
// cells it leaves as they were keeps its version; rows of one version hold
// the same cells. The rows are written from a few texts, so that neighbours
// are often alike under different versions, scroll after scroll of the same
// window.
TEST_F(screen_model, ScrollsOfWholeRowsKeepVersionsTrue) {
    std::mt19937 rng(8);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char *texts[] = {"", "#(+", "#(+(", "ab+c"};
    int top = 1, bottom = 25;
    for (int round = 0; round < 5000; round++) {
        if (round % 40 == 0) top = pick(1, 24), bottom = pick(top + 1, 25);
        window(1, 1, 80, 25);
        for (int k = pick(0, 2); k > 0; k--) {
            // All of a row but its last column, which stays blank.
            std::string t = texts[pick(0, 3)];
            t.resize(cols - 1, ' ');
            gotoxy(1, pick(top, bottom));
            cprintf("%s", t.c_str());
        }
        window(1, top, 80, bottom);
        bool line_feed = pick(0, 1);
        gotoxy(1, line_feed ? bottom - top + 1 : pick(1, bottom - top + 1));
        int from = line_feed ? top - 1 : scr.y - 1; // the first row that takes the one below
        const screen before = scr;
        if (line_feed)
            cprintf("\n");
        else
            delline();
        for (int i = from; i < bottom - 1; i++) {
            bool same = memcmp(scr.c[i], before.c[i], sizeof scr.c[i]) == 0;
            ASSERT_EQ(scr.row_version[i], same ? before.row_version[i] : before.row_version[i + 1])
                << "row " << i + 1 << ", round " << round;
        }
        for (int i = 0; i < rows; i++)
            for (int j = 0; j < rows; j++) {
                if (scr.row_version[i] != scr.row_version[j]) continue;
                ASSERT_EQ(memcmp(scr.c[i], scr.c[j], sizeof scr.c[i]), 0) << "round " << round;
            }
    }
}

} // namespace
