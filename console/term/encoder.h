// The ECMA-48 encoder of the terminal display: the bytes that bring a
// terminal from what it shows to what the screen model holds.
#pragma once

#include "screen.h"

#include <cstddef>

// What the terminal is known to show. A cell with background 255 is unknown
// and differs from every cell of the model.
struct term_state {
    cell c[rows][cols];
    presented_rows drawn; // the model rows drawn whole since their last change
    int x, y;             // the terminal's cursor, 0-based; -1 when unknown
    int fg, bg;           // the colours set by the last SGR; -1 when unknown
    int width;            // the terminal's width in columns, at least 80
    bool whole_region;    // the scroll region is known to be the whole terminal
};

// The most bytes one call of render can append.
constexpr size_t rendermax = 64 * 1024;

// Forgets what the terminal shows, as after it has been cleared to its own
// colours or is in an unknown state.
void forget_terminal(term_state &t);

// Appends to out the bytes that make the terminal show s, sending only the
// cells that differ from t and with as few bytes as it can: rows that moved
// in the model moved on the terminal by its own scrolling where that costs
// less than drawing them, erase for blank runs, the cheapest cursor motion,
// colours only when they change. The cursor is hidden while the update
// takes it off the row where it is left, which is where the model's cursor
// stands. Updates t; returns the number of bytes appended.
size_t render(term_state &t, const screen &s, char *out);

// Two cells look alike on a terminal: the same glyph on the same background,
// and the same text colour unless the glyph is a blank.
bool look_alike(const cell &a, const cell &b);

// The SGR parameters of the model's colours: text 0-15, background 0-7.
int sgr_text_colour(int c);
int sgr_background(int c);
