// The screen model: the single truth of what the console shows.
//
// 80 x 25 cells of (byte, text colour, background), the active text window,
// the current colours and the cursor. Every console operation acts on this
// model only; the displays present it and never change it on their own.
#pragma once

#include <cstdint>

constexpr int cols = 80;
constexpr int rows = 25;

struct cell {
    unsigned char ch; // the byte stored, shown as '?' when not printable ASCII
    unsigned char fg; // text colour 0-15
    unsigned char bg; // background 0-7
};

struct screen {
    cell c[rows][cols];              // c[row - 1][column - 1]
    int left, top, right, bottom;    // the active window, 1-based screen coordinates
    int fg, bg;                      // the current colours
    int x, y;                        // the cursor, 1-based screen coordinates
    std::uint64_t row_version[rows]; // see row versions below
};

extern screen scr;

// Row versions. Each row of the model carries a version number: a new one
// whenever a cell of the row changes, carried along when a whole row moves
// to another row. A display remembers the version of each row it last
// presented and passes over the rows whose version is unchanged. Version 0
// is never given, so it stands for "nothing presented yet".

// The flag of the version of a whole row of blanks, whose colours are in the
// low 16 bits (text colour << 8 | background): such a row needs no cells read.
constexpr std::uint64_t blank_row_version = std::uint64_t(1) << 63;

// What one display has presented of each row.
struct presented_rows {
    std::uint64_t version[rows] = {}; // 0: nothing presented

    // Row y (0-based) has changed since it was last presented.
    bool changed(const screen &s, int y) const { return version[y] != s.row_version[y]; }
    // Row y (0-based) of s is presented as it stands now.
    void mark(const screen &s, int y) { version[y] = s.row_version[y]; }
    // Every row must be presented again.
    void forget() {
        for (std::uint64_t &v : version) v = 0;
    }
};

// Puts the model in its power-on state: blanks in light grey on black, the
// whole screen as the window, the cursor at the top-left corner.
void screen_init();

// The character a display shows for a stored byte: printable ASCII as it is,
// anything else as '?', so that no byte of the input reaches an output raw.
constexpr char glyph(unsigned char ch) { return ch >= 32 && ch <= 126 ? char(ch) : '?'; }

// The text of screen row y (1-based) as the displays show it, 80 characters.
// Returns its length without trailing blanks.
int row_text(int y, char out[cols]);

// The last row version given; the first is 1.
extern std::uint64_t last_row_version;

// Gives screen row y (1-based) a new version number: one of its cells has
// changed. Inline: it is called for every byte written.
inline void new_row_version(int y) { scr.row_version[y - 1] = ++last_row_version; }

// A version number never given before, for a row that a display shows
// changed from the model's own (and so must not share its version).
inline std::uint64_t fresh_row_version() { return ++last_row_version; }
