// The console operations, each acting on the screen model alone.
#include "console/model/conio.h"

#include "console/model/screen.h"

#include <cstdarg>
#include <cstring>

namespace {

// Blanks screen row y from column left to column right in the current colours.
void blank_row(int y, int left, int right) {
    std::uint64_t v = scr.row_version[y - 1],
                  blank = blank_row_version | unsigned(scr.fg << 8 | scr.bg);
    // A whole row whose version says it is blank is so in these colours
    // already, or else differs from blanks in them: no cell to compare.
    bool whole = left == 1 && right == cols, known = whole && v & blank_row_version;
    if (known && v == blank) return;
    static cell blanks[cols];
    if (blanks[0].ch != ' ' || blanks[0].fg != scr.fg || blanks[0].bg != scr.bg) {
        // One blank, then the row doubled until it is whole: a few copies
        // rather than a store a cell.
        blanks[0] = {' ', (unsigned char)scr.fg, (unsigned char)scr.bg};
        for (int n = 1; n < cols; n *= 2)
            memcpy(blanks + n, blanks, sizeof(cell) * size_t(n < cols - n ? n : cols - n));
    }
    cell *c = &scr.c[y - 1][left - 1];
    size_t n = size_t(right - left + 1) * sizeof(cell);
    if (!known && memcmp(c, blanks, n) == 0) return; // blank already: the row has not changed
    memcpy(c, blanks, n);
    if (whole)
        scr.row_version[y - 1] = blank;
    else
        new_row_version(y);
}

// Moves the window's rows from `from` to the bottom up one row, so that row
// `from` - 1 is overwritten, and blanks the bottom row.
void pull_rows_up(int from) {
    if (scr.left == 1 && scr.right == cols) {
        // Whole rows: each takes the version of the row below, unless it
        // holds the same cells already; the cells move in one go.
        //
        // A version stands for the same cells as long as it lasts, so two
        // versions found to hold different cells always do. A trace window
        // compares the same pairs of rows at every scroll, each pair one row
        // higher: known[i] holds the pair found to differ that is now on
        // rows i and i + 1 (0-based), when that pair is still there.
        static struct { std::uint64_t upper, lower; } known[rows];
        for (int i = from - 2; i < scr.bottom - 1; i++) {
            std::uint64_t a = scr.row_version[i], b = scr.row_version[i + 1];
            if (a == b) continue;
            if (!(known[i].upper == a && known[i].lower == b) &&
                memcmp(scr.c[i], scr.c[i + 1], sizeof scr.c[0]) == 0)
                continue;
            scr.row_version[i] = b;
            if (i > 0) known[i - 1] = {a, b}; // where the pair is after the scroll
        }
        if (from <= scr.bottom)
            memmove(scr.c[from - 2], scr.c[from - 1],
                    sizeof scr.c[0] * size_t(scr.bottom - from + 1));
    } else {
        size_t n = size_t(scr.right - scr.left + 1) * sizeof(cell);
        for (int y = from; y <= scr.bottom; y++) {
            cell *to = &scr.c[y - 2][scr.left - 1], *src = &scr.c[y - 1][scr.left - 1];
            if (memcmp(to, src, n) == 0) continue;
            memcpy(to, src, n);
            new_row_version(y - 1);
        }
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

// Writes the n bytes at s as putch would one by one: each run of them up to
// a line feed or the window's last column in one go, with one new version
// for its row.
void put_text(const char *s, size_t n) {
    while (n > 0) {
        if (*s == '\n') {
            cursor_down();
            s++, n--;
            continue;
        }
        size_t room = size_t(scr.right - scr.x + 1), m = 0;
        cell *c = &scr.c[scr.y - 1][scr.x - 1];
        unsigned char fg = (unsigned char)scr.fg, bg = (unsigned char)scr.bg;
        for (; m < n && m < room && s[m] != '\n'; m++) c[m] = {(unsigned char)s[m], fg, bg};
        new_row_version(scr.y);
        s += m, n -= m;
        if (m < room) {
            scr.x += int(m);
            continue;
        }
        scr.x = scr.left;
        cursor_down();
    }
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
            size_t n = 1;
            while (f[n] && f[n] != '%') n++;
            put_text(f, n);
            f += n - 1;
            continue;
        }
        switch (*++f) {
        case 's': {
            const char *s = va_arg(ap, const char *);
            put_text(s, strlen(s));
            break;
        }
        case 'c': putch((unsigned char)va_arg(ap, int)); break;
        case '%': putch('%'); break;
        default: // an unknown conversion is not used by the program: stop here
            va_end(ap);
            return;
        }
    }
    va_end(ap);
}
