#include "console/screen.h"

#include "console/conio.h"

#include <cstdarg>
#include <cstring>

screen scr;

// Gives row y (1-based) a new version number.
static void touch(int y) {
    static unsigned long versions = 0; // the first version is 1
    scr.gen[y - 1] = ++versions;
}

void scrinit() {
    for (auto &row : scr.c)
        for (auto &c : row) c = {' ', 7, 0};
    for (int y = 1; y <= rows; y++) touch(y);
    scr.l = 1, scr.t = 1, scr.r = cols, scr.b = rows;
    scr.fg = 7, scr.bg = 0;
    scr.x = 1, scr.y = 1;
}

int rowtext(int y, char out[cols]) {
    static const struct glyphs {
        char of[256];
        constexpr glyphs() : of() {
            for (int c = 0; c < 256; c++) of[c] = glyph((unsigned char)c);
        }
    } table;
    const cell *c = scr.c[y - 1];
#pragma GCC unroll 16
    for (int x = 0; x < cols; x++) out[x] = table.of[c[x].ch];
    int n = cols;
    while (n >= 8 && memcmp(out + n - 8, "        ", 8) == 0) n -= 8;
    while (n > 0 && out[n - 1] == ' ') n--;
    return n;
}

// Blanks screen row y from column l to column r in the current colours.
static void blankrow(int y, int l, int r) {
    static cell blanks[cols];
    if (blanks[0].ch != ' ' || blanks[0].fg != scr.fg || blanks[0].bg != scr.bg)
        for (cell &b : blanks) b = {' ', (unsigned char)scr.fg, (unsigned char)scr.bg};
    cell *c = &scr.c[y - 1][l - 1];
    size_t n = size_t(r - l + 1) * sizeof(cell);
    if (memcmp(c, blanks, n) == 0) return; // blank already: the row has not changed
    memcpy(c, blanks, n);
    if (l == 1 && r == cols)
        scr.gen[y - 1] = blankrowversion | unsigned(scr.fg << 8 | scr.bg);
    else
        touch(y);
}

// Moves the window's rows from `from` to the bottom up one row, so that row
// `from` - 1 is overwritten, and blanks the bottom row.
static void pullup(int from) {
    size_t n = size_t(scr.r - scr.l + 1) * sizeof(cell);
    for (int y = from; y <= scr.b; y++) {
        cell *to = &scr.c[y - 2][scr.l - 1], *src = &scr.c[y - 1][scr.l - 1];
        if (memcmp(to, src, n) == 0) continue;
        memcpy(to, src, n);
        if (scr.l == 1 && scr.r == cols)
            scr.gen[y - 2] = scr.gen[y - 1]; // the whole row moved
        else
            touch(y - 1);
    }
    blankrow(scr.b, scr.l, scr.r);
}

// The cursor one row down, scrolling the window when it is on its bottom row.
static void down() {
    if (scr.y < scr.b)
        scr.y++;
    else
        pullup(scr.t + 1);
}

void window(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > cols || bottom > rows || left > right || top > bottom)
        return;
    scr.l = left, scr.t = top, scr.r = right, scr.b = bottom;
    scr.x = left, scr.y = top;
}

void textcolor(int c) { scr.fg = c & 15; }
void textbackground(int c) { scr.bg = c & 7; }

void clrscr() {
    for (int y = scr.t; y <= scr.b; y++) blankrow(y, scr.l, scr.r);
    scr.x = scr.l, scr.y = scr.t;
}

void gotoxy(int x, int y) {
    if (x < 1 || y < 1 || x > scr.r - scr.l + 1 || y > scr.b - scr.t + 1) return;
    scr.x = scr.l + x - 1, scr.y = scr.t + y - 1;
}

int wherex() { return scr.x - scr.l + 1; }
int wherey() { return scr.y - scr.t + 1; }

void delline() { pullup(scr.y + 1); }

void putch(int ch) {
    if (ch == '\n') {
        down();
        return;
    }
    scr.c[scr.y - 1][scr.x - 1] = {(unsigned char)ch, (unsigned char)scr.fg, (unsigned char)scr.bg};
    touch(scr.y);
    if (scr.x < scr.r) {
        scr.x++;
        return;
    }
    scr.x = scr.l;
    down();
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
