// The screen model's operations, edge cases first.
#include "console/model/conio.h"
#include "console/model/screen.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct model : ::testing::Test {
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

TEST_F(model, CursorAfterOperations) {
    for (const auto &c : cursor_cases) {
        screen_init();
        c.ops();
        EXPECT_EQ(scr.x, c.x) << c.name;
        EXPECT_EQ(scr.y, c.y) << c.name;
    }
}

TEST_F(model, WhereIsRelativeToTheWindow) {
    window(11, 7, 80, 23);
    gotoxy(3, 4);
    EXPECT_EQ(wherex(), 3);
    EXPECT_EQ(wherey(), 4);
}

TEST_F(model, LineFeedAfterFullRowLeavesBlankRow) {
    gotoxy(41, 1);
    for (int i = 0; i < 40; i++) cprintf("%c", 'a' + i % 26);
    cprintf("\n");
    cprintf("z");
    EXPECT_EQ(text(scr, 2), "");
    EXPECT_EQ(text(scr, 3), "z");
}

TEST_F(model, ScrollMovesTheWindowAloneAndBlanksInCurrentColours) {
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

TEST_F(model, ScrollOfPartialWidthWindowKeepsOtherColumns) {
    for (int y = 1; y <= 3; y++) gotoxy(1, y), cprintf("%s", "0123456789");
    window(3, 1, 5, 3);
    gotoxy(1, 3);
    cprintf("\n");
    EXPECT_EQ(text(scr, 1), "0123456789");
    EXPECT_EQ(text(scr, 2), "0123456789");
    EXPECT_EQ(text(scr, 3), "01   56789");
}

TEST_F(model, WrapOnTheBottomRowScrolls) {
    window(1, 24, 80, 25);
    cprintf("first");
    gotoxy(1, 2);
    for (int i = 0; i < 80; i++) cprintf("x");
    EXPECT_EQ(text(scr, 24), std::string(80, 'x'));
    EXPECT_EQ(text(scr, 25), "");
    EXPECT_EQ(wherey(), 2);
    EXPECT_EQ(wherex(), 1);
}

TEST_F(model, DellineInsideTheWindow) {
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

TEST_F(model, DellineOnTheBottomRowBlanksIt) {
    gotoxy(1, 25), cprintf("last");
    gotoxy(1, 25);
    delline();
    EXPECT_EQ(text(scr, 25), "");
}

TEST_F(model, ClrscrBlanksOnlyTheWindow) {
    for (int y = 1; y <= 3; y++) gotoxy(1, y), cprintf("abcdef");
    window(2, 2, 4, 2);
    textbackground(1), textcolor(14);
    clrscr();
    EXPECT_EQ(text(scr, 1), "abcdef");
    EXPECT_EQ(text(scr, 2), "a   ef");
    EXPECT_EQ(scr.c[1][1].bg, 1);
    EXPECT_EQ(scr.c[1][4].bg, 0);
}

TEST_F(model, CprintfFormatsAndColours) {
    textcolor(14), textbackground(1);
    cprintf(" Compressed string:%s|%c|100%%", "a+b#", 'q');
    EXPECT_EQ(text(scr, 1), " Compressed string:a+b#|q|100%");
    EXPECT_EQ(scr.c[0][0].fg, 14);
    EXPECT_EQ(scr.c[0][0].bg, 1);
}

TEST_F(model, ColoursAreMasked) {
    textcolor(31), textbackground(12);
    cprintf("a");
    EXPECT_EQ(scr.c[0][0].fg, 15);
    EXPECT_EQ(scr.c[0][0].bg, 4);
}

TEST_F(model, BytesOutsidePrintableAsciiShowAsQuestionMarks) {
    cprintf("%c%c%c%c", 0x1b, 0x7f, 0xe9, 'a');
    EXPECT_EQ(text(scr, 1), "???a");
    EXPECT_EQ(scr.c[0][0].ch, 0x1b); // the model keeps the byte itself
}

} // namespace
