// The small terminal of vt.h against hand-worked results for the sequences
// that move rows: the encoder's exactness tests are only as good as it is.
#include "tests/support/vt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both tables below use this type, but the starting screen is the test's choice: margin_cases
// begins from the rows ab1 to ij5, not a to e.
struct vtcase {
    const char *name;
    const char *bytes; // sent to a terminal of 3 x 5 showing rows a to e
    const char *shown; // its rows afterwards, joined by '|'
    // Column first and counted from 0, whereas the sequences in bytes give row first and count
    // from 1: "\x1b[3;2H" means x 1, y 2.
    int x, y;          // the cursor afterwards, 0-based
};

// A blank row leaves nothing between two bars. With region rows 2 to 4, SU by 2 drops b and c,
// lifts d to row 2 and blanks rows 3 and 4, giving "a|d|||e".
const vtcase row_cases[] = {
    {"DECSTBM puts the cursor home", "\x1b[3;2H\x1b[2;4r", "a|b|c|d|e", 0, 0},
    {"a region of one row is ignored", "\x1b[3;2H\x1b[3;3r\x1b[5H\n", "b|c|d|e|", 0, 4},
    {"line feed on the region's bottom scrolls the region alone", "\x1b[2;4r\x1b[4;2H\n",
     "a|c|d||e", 1, 3},
    {"line feed below the region stops at the last row", "\x1b[2;4r\x1b[5H\n", "a|b|c|d|e", 0, 4},
    {"SU scrolls the region up", "\x1b[2;4r\x1b[2S", "a|d|||e", 0, 0},
    {"SD scrolls the region down", "\x1b[2;4r\x1b[T", "a||b|c|e", 0, 0},
    {"a count past the region blanks it", "\x1b[2;4r\x1b[9S", "a||||e", 0, 0},
    {"IL pushes rows out at the region's bottom", "\x1b[2;4r\x1b[3;2H\x1b[L", "a|b||c|e", 0, 2},
    {"DL pulls rows up to the region's bottom", "\x1b[2;4r\x1b[2;3H\x1b[M", "a|c|d||e", 0, 1},
    {"IL and DL outside the region do nothing", "\x1b[2;4r\x1b[5H\x1b[L\x1b[1H\x1b[M", "a|b|c|d|e",
     0, 0},
    {"CSI r makes the whole screen the region", "\x1b[2;4r\x1b[r\x1b[5H\n", "b|c|d|e|", 0, 4},
    {"DL then IL below moves a block and keeps the rows under it", "\x1b[1H\x1b[M\x1b[3H\x1b[L",
     "b|c||d|e", 0, 2},
};

TEST(vt, RowsMoveAsOnATerminal) {
    for (const auto &c : row_cases) {
        vt term(3, 5);
        // No line feed follows e, since on the bottom row it would scroll a away. Each \r is
        // needed because a line feed alone keeps the column.
        term.feed("a\r\nb\r\nc\r\nd\r\ne");
        term.feed(c.bytes);
        std::string shown;
        for (int y = 1; y <= 5; y++) {
            if (y > 1) shown += '|';
            shown += term.row(y);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(term.x, c.x) << c.name;
        EXPECT_EQ(term.y, c.y) << c.name;
        // Stays empty only while the terminal accepts what it is fed, so a case can't pass on a
        // sequence it refused.
        EXPECT_EQ(term.bad, "") << c.name;
    }
}

// Left and right margins: rows move between them alone, and only with the
// cursor between them.
const vtcase margin_cases[] = {
    {"a line feed on the region's bottom scrolls between the margins",
     "\x1b[?69h\x1b[1;2s\x1b[2;4r\x1b[4;2H\n", "ab1|ef2|gh3|  4|ij5", 1, 3},
    {"a line feed right of the margins does not scroll", "\x1b[?69h\x1b[1;2s\x1b[2;4r\x1b[4;3H\n",
     "ab1|cd2|ef3|gh4|ij5", 2, 3},
    {"SU scrolls between the margins", "\x1b[?69h\x1b[1;2s\x1b[2;4r\x1b[S", "ab1|ef2|gh3|  4|ij5",
     0, 0},
    {"DL between the margins", "\x1b[?69h\x1b[1;2s\x1b[2;1H\x1b[M", "ab1|ef2|gh3|ij4|  5", 0, 1},
    {"IL and DL right of the margins do nothing", "\x1b[?69h\x1b[1;2s\x1b[2;3H\x1b[M\x1b[L",
     "ab1|cd2|ef3|gh4|ij5", 2, 1},
    {"DECLRMM off makes the margins the whole width",
     "\x1b[?69h\x1b[1;2s\x1b[?69l\x1b[2;4r\x1b[4;3H\n", "ab1|ef3|gh4||ij5", 2, 3},
    {"DECSLRM puts the cursor home", "\x1b[?69h\x1b[3;2H\x1b[1;2s", "ab1|cd2|ef3|gh4|ij5", 0, 0},
    {"CUF stops at the right margin", "\x1b[?69h\x1b[1;2s\x1b[1;1H\x1b[5C", "ab1|cd2|ef3|gh4|ij5",
     1, 0},
    {"a wrap at the right margin goes to the left margin of the next row",
     "\x1b[?69h\x1b[1;2s\x1b[1;1Hxyz", "xy1|zd2|ef3|gh4|ij5", 1, 1},
};

TEST(vt, RowsMoveBetweenTheMargins) {
    for (const auto &c : margin_cases) {
        vt term(3, 5);
        // Digits fill the third column, outside margins 1 to 2, so they show what stayed put: SU
        // over rows 2 to 4 turns cd2 into ef2 and leaves "  4" in row 4.
        term.feed("ab1\r\ncd2\r\nef3\r\ngh4\r\nij5");
        term.feed(c.bytes);
        std::string shown;
        for (int y = 1; y <= 5; y++) {
            if (y > 1) shown += '|';
            shown += term.row(y);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(term.x, c.x) << c.name;
        EXPECT_EQ(term.y, c.y) << c.name;
        EXPECT_EQ(term.bad, "") << c.name;
    }
}

TEST(vt, MarginsOnlyWhereTheTerminalHasThem) {
    vt term(3, 5);
    term.feed("\x1b[1;2s");
    EXPECT_NE(term.bad, "") << "CSI s without DECLRMM would save the cursor";
    // A fresh terminal, because bad is already set on the first one.
    vt without(3, 5);
    without.has_margins = false;
    without.feed("\x1b[?69h");
    EXPECT_NE(without.bad, "");
}

TEST(vt, RowsComeInBlankInTheCurrentBackground) {
    vt term(3, 5);
    // SU blanks row 4 in 44. CSI r must then widen the region to the whole screen, or IL at row 2
    // would push that row out at row 4 instead of down to row 5.
    term.feed("\x1b[44m\x1b[2;4r\x1b[S\x1b[r\x1b[2H\x1b[41m\x1b[L");
    EXPECT_EQ(term.c[4][0].bg, 44); // scrolled in by SU, then pushed down by IL
    // The last column is checked, as the colour must fill the row's full width.
    EXPECT_EQ(term.c[1][2].bg, 41); // inserted by IL
    EXPECT_EQ(term.c[0][0].bg, -1); // outside both
}

} // namespace
