// The ECMA-48 encoder of the terminal display: the bytes that bring a
// terminal from what it shows to what the screen model holds.
#pragma once

#include "console/model/screen.h"

#include <cstddef>

// What the terminal is known to show. A cell with background 255 is unknown
// and differs from every cell of the model.
struct term_state {
    cell c[rows][cols];
    presented_rows drawn; // the model rows drawn whole since their last change
    int x, y;             // the terminal's cursor, 0-based; -1 when unknown
    int fg, bg;           // the colours set by the last SGR; -1 when unknown
    int width;            // the terminal's width in columns, at least 80
    int lines = 0;        // the terminal's height in rows; 0 when unknown
    int height = rows;    // the rows drawn: the screen's first rows, up to rows
    bool colour = true;   // colours are sent; without, the terminal's own stay
    // The scroll region, kept from one update to the next: its first and
    // last rows, 0-based, the last -1 for the terminal's last row (the whole
    // terminal is 0, -1); the first -1 when unknown.
    int region_top, region_bottom;
    // The terminal has left and right margins (DECLRMM): rows can then move
    // inside the screen's columns alone. margins_set: 1 when they are the
    // screen's columns, 0 when they are the whole width, -1 when unknown.
    bool margins = false;
    int margins_set;
};

// The most bytes one call of render can append.
constexpr size_t rendermax = 64 * 1024;

// Forgets what the terminal shows, as after it has been cleared to its own
// colours or is in an unknown state: the next update first makes the whole
// terminal the scroll region again.
void forget_terminal(term_state &t);

// Appends to out the bytes that clear the whole terminal to its own colours
// with the whole terminal as the scroll region, without margins and the
// cursor at its top-left corner, and forgets what t knew of it. Returns the
// number of bytes, at most clear_max.
constexpr size_t clear_max = 32;
size_t clear_terminal(term_state &t, char *out);

// A block of cells the terminal shows outside the screen, beside it or
// under it, in the model's colours: what it should show and what the
// terminal is known to show there. Whoever fills want gives version a new
// value; a block whose version was drawn is passed over.
constexpr int block_rows = 2 * rows; // a panel beside the screen as tall as the terminal, up to this
constexpr int block_cols = 120;
struct term_block {
    int left, top;     // the terminal column and row of its top-left cell, 0-based
    int width, height; // at most block_cols x block_rows, and inside the terminal
    cell want[block_rows][block_cols];
    cell known[block_rows][block_cols]; // background 255: unknown
    unsigned long version, drawn_version;
};

// Forgets what the terminal shows of the block, as forget_terminal does
// for the screen.
void forget_block(term_block &b);

// Appends to out the bytes that make the terminal show the first t.height
// rows of s and the changed cells of each of the count blocks (at most
// max_blocks), sending only the cells that differ from t and with as few
// bytes as it can: rows that moved in the model moved on the terminal by its
// own scrolling where that costs less than drawing them, in a scroll region
// that stays set for the moves to come (a row that comes in at the bottom of
// the region is a line feed and its cells); erase for blank runs, and for
// the rest of the terminal when it is blank and holds nothing but the screen
// (t.lines rows of t.width == cols columns); the cheapest cursor motion;
// colours only when they change (and none without t.colour). Rows moved
// across the terminal's whole width take the blocks' cells along, and a move
// is only made when it pays for the screen and the blocks together. The
// cursor is hidden while the update takes it off the row where it is left,
// which is where the model's cursor stands. Updates t; returns the number of
// bytes appended, at most rendermax and block_render_max for each block.
constexpr int max_blocks = 2;
constexpr size_t block_render_max = size_t(block_rows) * block_cols * 20;
size_t render(term_state &t, const screen &s, term_block *const *blocks, int count, char *out);

// Two cells look alike on a terminal: the same glyph on the same background,
// and the same text colour unless the glyph is a blank.
bool look_alike(const cell &a, const cell &b);

// The SGR parameters of the model's colours: text 0-15, background 0-7.
int sgr_text_colour(int c);
int sgr_background(int c);
