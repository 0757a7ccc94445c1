// The screen model: the single truth of what the console shows.
//
// 80 x 25 cells of (byte, text colour, background), the active text window,
// the current colours and the cursor. Every console operation acts on this
// model only; the displays present it and never change it on their own.
#pragma once

constexpr int cols = 80;
constexpr int rows = 25;

struct cell {
    unsigned char ch; // the byte stored, shown as '?' when not printable ASCII
    unsigned char fg; // text colour 0-15
    unsigned char bg; // background 0-7
};

struct screen {
    cell c[rows][cols];      // c[row - 1][column - 1]
    int l, t, r, b;          // the active window, 1-based screen coordinates
    int fg, bg;              // the current colours
    int x, y;                // the cursor, 1-based screen coordinates
    unsigned long gen[rows]; // the version of each row's contents: a new number
                             // whenever a cell changes, carried along when a whole
                             // row moves, so a display can pass over rows it knows
};

extern screen scr;

// The version of a whole row of blanks, with its colours in the low 16 bits.
constexpr unsigned long blankrowversion = 1ul << 63;

// Puts the model in its power-on state: blanks in light grey on black, the
// whole screen as the window, the cursor at the top-left corner.
void scrinit();

// The character a display shows for a stored byte: printable ASCII as it is,
// anything else as '?', so that no byte of the input reaches an output raw.
constexpr char glyph(unsigned char ch) { return ch >= 32 && ch <= 126 ? char(ch) : '?'; }

// The text of screen row y (1-based) as the displays show it, 80 characters.
// Returns its length without trailing blanks.
int rowtext(int y, char out[cols]);
