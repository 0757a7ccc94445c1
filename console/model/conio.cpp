// The console operations, each acting on the screen model alone.
#include "console/model/conio.h"

#include "console/model/screen.h"

#include <cstdarg>
#include <cstring>

namespace {

// Blanks screen row y from column left to column right in the current colours.
void blank_row(int y, int left, int right) {
    static cell blanks[cols];
    if (blanks[0].ch != ' ' || blanks[0].fg != scr.fg || blanks[0].bg != scr.bg)
        for (cell &b : blanks) b = {' ', (unsigned char)scr.fg, (unsigned char)scr.bg};
    cell *c = &scr.c[y - 1][left - 1];
    size_t n = size_t(right - left + 1) * sizeof(cell);
    if (memcmp(c, blanks, n) == 0) return; // blank already: the row has not changed
    memcpy(c, blanks, n);
    if (left == 1 && right == cols)
        scr.row_version[y - 1] = blank_row_version | unsigned(scr.fg << 8 | scr.bg);
    else
        new_row_version(y);
}

// Moves the window's rows from `from` to the bottom up one row, so that row
// `from` - 1 is overwritten, and blanks the bottom row.
void pull_rows_up(int from) {
    size_t n = size_t(scr.right - scr.left + 1) * sizeof(cell);
    for (int y = from; y <= scr.bottom; y++) {
        cell *to = &scr.c[y - 2][scr.left - 1], *src = &scr.c[y - 1][scr.left - 1];
        if (memcmp(to, src, n) == 0) continue;
        memcpy(to, src, n);
        if (scr.left == 1 && scr.right == cols)
            scr.row_version[y - 2] = scr.row_version[y - 1]; // the whole row moved
        else
            new_row_version(y - 1);
    }
    blank_row(scr.bottom, scr.left, scr.right);
}

// The cursor one row down, scrolling the window when it is on its bottom row.
void cursor_down() {
    if (scr.y < scr.bottom)
        scr.y++;
    else
        pull_rows_up(scr.top + 1);
}

} // namespace

void window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > cols || bottom > rows || left > right || top > bottom)
        return;
    scr.left = left, scr.top = top, scr.right = right, scr.bottom = bottom;
    scr.x = left, scr.y = top;
}

void textcolor(int c) { scr.fg = c & 15; }
void textbackground(int c) { scr.bg = c & 7; }

void clrscr() {
    for (int y = scr.top; y <= scr.bottom; y++) blank_row(y, scr.left, scr.right);
    scr.x = scr.left, scr.y = scr.top;
}

void gotoxy(int x, int y) {
    if (x < 1 || y < 1 || x > scr.right - scr.left + 1 || y > scr.bottom - scr.top + 1) return;
    scr.x = scr.left + x - 1, scr.y = scr.top + y - 1;
}

int wherex() { return scr.x - scr.left + 1; }
int wherey() { return scr.y - scr.top + 1; }

void delline() { pull_rows_up(scr.y + 1); }

void putch(int ch) {
    if (ch == '\n') {
        cursor_down();
        return;
    }
    scr.c[scr.y - 1][scr.x - 1] = {(unsigned char)ch, (unsigned char)scr.fg, (unsigned char)scr.bg};
    new_row_version(scr.y);
    if (scr.x < scr.right) {
        scr.x++;
        return;
    }
    scr.x = scr.left;
    cursor_down();
}

void cprintf(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    for (const char *f = format; *f; f++) {
        if (*f != '%') {
            putch((unsigned char)*f);
            continue;
        }
        switch (*++f) {
        case 's':
            for (const char *s = va_arg(ap, const char *); *s; s++) putch((unsigned char)*s);
            break;
        case 'c': putch((unsigned char)va_arg(ap, int)); break;
        case '%': putch('%'); break;
        default: // an unknown conversion is not used by the program: stop here
            va_end(ap);
            return;
        }
    }
    va_end(ap);
}
