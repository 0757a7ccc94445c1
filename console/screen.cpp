#include "console/screen.h"

#include "console/conio.h"

#include <cstdarg>

screen scr;

void scrinit() {
    for (auto &row : scr.c)
        for (auto &c : row) c = {' ', 7, 0};
    scr.l = 1, scr.t = 1, scr.r = cols, scr.b = rows;
    scr.fg = 7, scr.bg = 0;
    scr.x = 1, scr.y = 1;
}

void rowtext(int y, char out[cols]) {
    for (int x = 0; x < cols; x++) out[x] = glyph(scr.c[y - 1][x].ch);
}

// Blanks screen row y from column l to column r in the current colours.
static void blankrow(int y, int l, int r) {
    for (int x = l; x <= r; x++) scr.c[y - 1][x - 1] = {' ', (unsigned char)scr.fg,
                                                        (unsigned char)scr.bg};
}

// Moves the window's rows from `from` to the bottom up one row, so that row
// `from` - 1 is overwritten, and blanks the bottom row.
static void pullup(int from) {
    for (int y = from; y <= scr.b; y++)
        for (int x = scr.l; x <= scr.r; x++) scr.c[y - 2][x - 1] = scr.c[y - 1][x - 1];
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

void delline() {
    pullup(scr.y + 1);
}

void putch(int ch) {
    if (ch == '\n') {
        down();
        return;
    }
    scr.c[scr.y - 1][scr.x - 1] = {(unsigned char)ch, (unsigned char)scr.fg,
                                   (unsigned char)scr.bg};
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
        case 'c':
            putch((unsigned char)va_arg(ap, int));
            break;
        case '%':
            putch('%');
            break;
        default: // an unknown conversion is not used by the program: stop here
            va_end(ap);
            return;
        }
    }
    va_end(ap);
}
