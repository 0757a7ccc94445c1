#include "app/evaluation_screen.h"

#include "console/model/conio.h"
#include "engine/evaluate.h"
#include "engine/explain_evaluate.h"

#include <cstring>

namespace {

// The trace window: screen rows 7 to 23.
constexpr int window_top = 7;
constexpr int window_rows = 17;
// The columns a row of the window takes: one short of the screen, since
// writing its last cell would scroll the window.
constexpr int row_width = cols - 1;
// The most rows the text at the foot takes: all but a row for the top
// entry and the blank row above the text.
constexpr int text_rows_max = window_rows - 2;

// The trace window's colours, and the top entry's text colour.
constexpr int window_background = 4; // red
constexpr int window_text = 15;      // white
constexpr int top_entry_text = 14;   // yellow

// How an entry reads on the screen: explain_entry's words.
struct entry_line {
    char text[evaluation_explain_max];
    int len;
};

// Where an entry starts on the window's rows (from 0).
struct place {
    int row, col;
};

// Places the entries first to n - 1 of lines: each on a row of its own, or
// side by side with two blanks between them. An entry longer than a row
// goes on over the next. Returns the rows taken.
int lay_out(const entry_line *lines, int first, int n, bool side_by_side, place *at) {
    int row = 0, col = 0;
    for (int i = first; i < n; i++) {
        int len = lines[i].len;
        if (col > 0 && (!side_by_side || col + 2 + len > row_width)) row++, col = 0;
        if (col > 0) col += 2;
        at[i] = {row, col};
        col += len;
        row += col / row_width, col %= row_width;
    }
    return row + (col > 0 ? 1 : 0);
}

// Writes the len bytes of s from column x (from 0) of window row y (from
// 0), going on at the start of the next row, no further than row `limit`.
void put(const char *s, int len, int y, int x, int limit) {
    while (len > 0 && y < limit) {
        gotoxy(x + 1, y + 1);
        int k = row_width - x < len ? row_width - x : len;
        for (int i = 0; i < k; i++) putch((unsigned char)s[i]);
        s += k, len -= k, y++, x = 0;
    }
}

// Wraps text at blanks into rows of row_width; keeps the start and length
// of at most max of them. Returns how many it keeps.
int wrap(const char *text, int *start, int *len, int max) {
    int n = 0;
    for (int at = 0; text[at] && n < max;) {
        while (text[at] == ' ') at++;
        int rest = int(strlen(text + at));
        if (rest == 0) break;
        int k = rest;
        if (k > row_width) {
            k = row_width;
            while (k > 0 && text[at + k] != ' ') k--;
            if (k == 0) k = row_width;
        }
        start[n] = at, len[n] = k, n++;
        at += k;
    }
    return n;
}

// Where the symbol at index i of the tape stands on the summary: after
// "   notation ipn:" on row 25, or, where the summary has scrolled (a
// tape of 64 symbols or more), from row 24 on.
void tape_cell(int i, int tape_len, int *x, int *y) {
    int offset = 16 + i;
    *y = tape_len >= cols - 16 ? rows - 1 + offset / cols : rows;
    *x = offset % cols + 1;
}

} // namespace

void mark_tape(const screen &s, int mark) {
    scr = s;
    int len = int(p2 - buf);
    if (mark < 0 || mark >= len) return;
    int x, y;
    tape_cell(mark, len, &x, &y);
    if (y > rows) return;
    cell &c = scr.c[y - 1][x - 1];
    c.bg = window_background, c.fg = window_text; // as the trace window's cells
    new_row_version(y);
}

void show_evaluation(const screen &s, const char *heading, int mark, const char *text,
                     const char *brief) {
    mark_tape(s, mark);
    window(1, window_top - 1, cols, window_top - 1);
    textbackground(window_background);
    textcolor(window_text);
    clrscr();
    cprintf("Value stack");
    gotoxy(41, 1);
    cprintf("%s", heading);

    window(1, window_top, cols, window_top + window_rows - 1);
    clrscr();
    // The sentences take the rows they need, the entries the rest; where
    // even that is too few, the sentences' short form.
    int start[text_rows_max + 1], len[text_rows_max + 1];
    int text_rows = wrap(text, start, len, text_rows_max + 1);
    if (text_rows > text_rows_max && *brief) text = brief, text_rows = wrap(text, start, len, 1);
    if (text_rows > text_rows_max) text_rows = text_rows_max;
    int entry_rows = window_rows - (text_rows > 0 ? text_rows + 1 : 0);
    textcolor(top_entry_text);
    for (int i = 0; i < text_rows; i++)
        put(text + start[i], len[i], window_rows - text_rows + i, 0, window_rows);

    static entry_line lines[value_stack_max];
    place at[value_stack_max];
    for (int i = 0; i < vdepth; i++) {
        explain_entry(vstack[i], lines[i].text, sizeof lines[i].text);
        lines[i].len = int(strlen(lines[i].text));
    }
    // A row each; else side by side; else side by side without the bottom
    // entries, "..." in their place.
    int first = 0;
    bool side = lay_out(lines, 0, vdepth, false, at) > entry_rows;
    if (side)
        while (first < vdepth - 1 &&
               lay_out(lines, first, vdepth, true, at) + (first > 0) > entry_rows)
            first++;
    int top_row = first > 0 ? 1 : 0;
    textcolor(window_text);
    if (first > 0) put("...", 3, 0, 0, entry_rows);
    lay_out(lines, first, vdepth, side, at);
    for (int i = first; i < vdepth; i++) {
        textcolor(i == vdepth - 1 ? top_entry_text : window_text);
        put(lines[i].text, lines[i].len, at[i].row + top_row, at[i].col, entry_rows);
    }

    // The key prompt's window, colours and cursor, as the summary left them.
    scr.left = s.left, scr.top = s.top, scr.right = s.right, scr.bottom = s.bottom;
    scr.fg = s.fg, scr.bg = s.bg, scr.x = s.x, scr.y = s.y;
}
