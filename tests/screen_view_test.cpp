// The short form of the screen on a terminal of 24 rows, and the screen
// without colours: the encoder's bytes played on a small terminal, checked
// against the model cell by cell.
#include "app/app.h"
#include "console/model/conio.h"
#include "console/model/screen.h"
#include "console/term/encoder.h"
#include "console/term/screen_view.h"
#include "tests/support/screen_text.h"
#include "tests/support/terminal_check.h"
#include "tests/support/vt.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Random operations change the screen model, render turns the result into bytes, and a small
// emulated terminal plays them, so the tests judge what a user would see and not the bytes
// themselves. The terminal state and the emulator live through a whole test, so each render's
// bytes must be fed before the next render.
struct screen_view_short_form : ::testing::Test {
    term_state t;
    vt term{80, short_form_rows};
    char out[rendermax];

    void SetUp() override {
        screen_init();
        forget_terminal(t);
        t.width = 80, t.height = short_form_rows;
    }

    // Renders the view, plays it, and checks that terminal row r shows
    // screen row 1 for r = 1, else screen row r + 1.
    void sync(const std::string &what) {
        size_t n = render(t, screen_view(short_form_rows), nullptr, 0, out);
        term.feed(std::string(out, n));
        ASSERT_EQ(term.bad, "") << what;
        ASSERT_FALSE(term.scrolled) << what;
        for (int r = 1; r <= short_form_rows; r++)
            ASSERT_EQ(row_difference(term, r, scr, r == 1 ? 1 : r + 1), "")
                << what << ", row " << r;
        ASSERT_EQ(term.x, scr.x - 1) << what;
        // The emulator counts from 0 and the model from 1. Screen row 2 is not shown, so a cursor
        // on row 1 or 2 belongs on the top line, and one on row 3 gives 3 - 2 = 1, the second
        // line.
        ASSERT_EQ(term.y, scr.y <= 2 ? 0 : scr.y - 2) << what;
    }
};

TEST_F(screen_view_short_form, RandomOperationsAreShownWithoutRow2) {
    std::mt19937 rng(11);
    sync("first draw");
    for (int step = 0; step < 3000; step++) {
        random_operation(rng);
        if (step % 3 == 0) sync("step " + std::to_string(step));
        // A failed ASSERT inside sync only returns from sync, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
}

TEST_F(screen_view_short_form, TheViewCarriesTheRowVersions) {
    fenster();
    const screen &v = screen_view(short_form_rows);
    EXPECT_EQ(v.row_version[0], scr.row_version[0]);
    // Both indexes count from 0: r = 1 is the view's second row and takes index 2, screen row 3.
    for (int r = 1; r < short_form_rows; r++) EXPECT_EQ(v.row_version[r], scr.row_version[r + 1]);
    EXPECT_EQ(text(v, 2), "Enter input string:");
    EXPECT_EQ(&screen_view(rows), &scr) << "a terminal of 25 rows shows the model itself";
}

TEST(screen_view_no_colour, NoColourIsSentAndTheTextIsShownExactly) {
    screen_init();
    term_state t;
    forget_terminal(t);
    t.width = 80, t.colour = false;
    vt term{80, 25};
    std::mt19937 rng(5);
    static char out[rendermax];
    for (int step = 0; step < 1000; step++) {
        random_operation(rng);
        std::string bytes(out, render(t, scr, nullptr, 0, out));
        // Each escape sequence is followed past its parameters to its final byte; "m" there would
        // set colours or attributes, while "H" in "\x1b[5;1H" only moves the cursor.
        for (size_t at = bytes.find("\x1b["); at != std::string::npos;
             at = bytes.find("\x1b[", at + 1))
            ASSERT_NE(bytes[bytes.find_first_not_of("0123456789;?", at + 2)], 'm')
                << "step " << step;
        term.feed(bytes);
        ASSERT_EQ(term.bad, "");
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < cols; x++) {
                ASSERT_EQ(term.c[y][x].ch, glyph(scr.c[y][x].ch)) << x + 1 << "," << y + 1;
                // -1 is the emulator's value for the terminal's own colour.
                ASSERT_EQ(term.c[y][x].fg, -1);
                ASSERT_EQ(term.c[y][x].bg, -1);
            }
    }
}

} // namespace
