#include "app/priority_screen.h"

#include "console/model/conio.h"
#include "console/model/screen.h"
#include "engine/explain.h"

#include <cstring>

namespace {

// The trace window and its colours.
constexpr int window_top = 7, window_bottom = 23;
constexpr int window_background = 4; // red
constexpr int window_text = 15;      // white
constexpr int title_text = 14;       // yellow

// The columns a row takes: one short of the screen, since writing its last
// cell would scroll the window.
constexpr int row_width = cols - 1;

// Writes s from column 1 of window row *y on, wrapped at blanks, and moves
// *y past it; rows past the window's foot are left out.
void put_wrapped(const char *s, int *y) {
    constexpr int window_rows = window_bottom - window_top + 1;
    for (int at = 0; s[at] && *y <= window_rows;) {
        while (s[at] == ' ') at++;
        int k = int(strlen(s + at));
        if (k > row_width) {
            k = row_width;
            while (k > 0 && s[at + k] != ' ') k--;
            if (k == 0) k = row_width;
        }
        gotoxy(1, (*y)++);
        for (int i = 0; i < k; i++) putch((unsigned char)s[at + i]);
        at += k;
    }
}

} // namespace

void show_priorities() {
    // The window, colours and cursor, to be put back: the cells are the
    // caller's to put back.
    const int left = scr.left, top = scr.top, right = scr.right, bottom = scr.bottom;
    const int fg = scr.fg, bg = scr.bg, x = scr.x, y0 = scr.y;
    window(1, window_top, cols, window_bottom);
    textbackground(window_background);
    textcolor(title_text);
    clrscr();
    int y = 1;
    put_wrapped("The priorities (any key goes back):", &y);
    textcolor(window_text);
    char table[priority_rows][priority_row_max];
    int n = priority_table(table);
    for (int i = 0; i < n; i++) put_wrapped(table[i], &y);
    y++;
    char notes[priority_meaning_rows + priority_exception_rows][explain_max];
    int k = priority_meaning(notes);
    k += priority_exceptions(notes + k);
    for (int i = 0; i < k; i++) put_wrapped(notes[i], &y);
    scr.left = left, scr.top = top, scr.right = right, scr.bottom = bottom;
    scr.fg = fg, scr.bg = bg, scr.x = x, scr.y = y0;
}
