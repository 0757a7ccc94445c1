// The console operations. All of them act on the screen model (screen.h)
// alone; the key wait and the line read are the display's (display.h).
#pragma once

#include "console/model/screen.h"

// Makes the rectangle (screen coordinates) the active window and puts the
// cursor at its top-left cell; nothing is cleared. A rectangle off the screen
// or inside out is ignored.
void window(int left, int top, int right, int bottom);

// Set the colours used from now on: text 0-15, background 0-7.
void textcolor(int c);
void textbackground(int c);

// Blanks the window's cells, and only those, in the current colours; cursor
// to (1, 1).
void clrscr();

// Cursor to column x, row y of the window; a position outside it is ignored.
void gotoxy(int x, int y);

// The cursor's column and row, relative to the window.
int wherex();
int wherey();

// Deletes the cursor's row of the window: the rows below move up one, the
// bottom row is blanked in the current colours; the cursor stays.
void delline();

// Writes one byte at the cursor in the current colours. A line feed moves the
// cursor one row down in the same column; any other byte is stored and the
// cursor advances, going at once to column 1 of the next row after the
// window's last column. Leaving the window at the bottom scrolls the window
// alone up one row, the new bottom row blank in the current colours.
void putch(int ch);

// Formats "%s", "%c" and "%%" and writes the result as putch does, byte by
// byte.
void cprintf(const char *format, ...);

// The same for one character: the engine prints most of its characters one
// at a time as cprintf("%c", c), and such a call writes the cell right here.
inline void cprintf(const char *format, char c) {
    if (format[0] != '%' || format[1] != 'c' || format[2] != 0) {
        static_cast<void (*)(const char *, ...)>(cprintf)(format, c);
        return;
    }
    unsigned char ch = (unsigned char)c;
    int x = scr.x, y = scr.y;
    if (ch == '\n' || x >= scr.right) {
        putch(ch); // a line feed, or a wrap to the next row
        return;
    }
    // The bytes of the cell go last: a byte store may alias anything, and
    // the other fields need not be read again after it.
    cell *p = &scr.c[y - 1][x - 1];
    unsigned char fg = (unsigned char)scr.fg, bg = (unsigned char)scr.bg;
    new_row_version(y);
    scr.x = x + 1;
    *p = {ch, fg, bg};
}
