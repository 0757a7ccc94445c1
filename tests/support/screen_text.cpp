/*
 * Turns rows of the screen model into text, and drives the model with console calls drawn from the
 * caller's generator, so the same seed gives the same operations.
 */
#include "tests/support/screen_text.h"

#include "console/model/conio.h"
#include "tests/support/text.h"

std::string text(const screen &s, int y) {
    std::string r;
    for (int x = 0; x < cols; x++) r += glyph(s.c[y - 1][x].ch);
    return without_trailing_blanks(r);
}

std::string text(const screen &s, int y, int from, int to) {
    std::string r = text(s, y);
    // The row has lost its trailing blanks; without padding, substr would throw when from lies
    // beyond the shortened text.
    r.resize(cols, ' ');
    return without_trailing_blanks(r.substr(from - 1, to - from + 1));
}

void random_operation(std::mt19937 &rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    switch (pick(0, 10)) {
    case 0: window(1, pick(1, 25), 80, pick(1, 25)); break;
    case 1: window(pick(1, 80), pick(1, 25), pick(1, 80), pick(1, 25)); break;
    case 2: textcolor(pick(0, 15)); break;
    case 3: textbackground(pick(0, 7)); break;
    case 4:
        if (pick(0, 4) == 0) clrscr();
        break;
    case 5: gotoxy(pick(1, 80), pick(1, 25)); break;
    case 6: delline(); break;
    case 7:
        for (int i = pick(1, 30); i > 0; i--) cprintf("\n");
        break;
    default:
        // Three in four characters come from 32 to 126; the rest are split evenly between blanks
        // and any value from 0 to 255.
        for (int i = pick(1, 120); i > 0; i--)
            putch(pick(0, 3) ? pick(32, 126) : pick(0, 1) ? ' ' : pick(0, 255));
    }
}
