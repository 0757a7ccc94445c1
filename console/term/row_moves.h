// Rows that moved in the screen model and can move on the terminal too:
// found from the row versions, which a whole row carries along when it moves.
#pragma once

#include "console/term/encoder.h"

// A block of terminal rows moved as a scroll region does: rows top..bottom
// (0-based) shift up by `by` rows, down when it is negative; the rows they
// leave come in blank.
struct row_move {
    int top, bottom, by;
};

// The move that saves drawing the most rows: a block of rows of t that
// shows the look of a block of model rows `by` rows lower (or higher), to be
// brought where the model has them; or a run of rows that the model has
// blank in one background, to be blanked by scrolling them by their own
// height. Returns false when there is neither.
bool find_row_move(const term_state &t, const screen &s, row_move *m);

// Moves the cells and row versions of t as the terminal moves its rows on m.
// The rows that come in are blank in background bg and text colour fg; an
// unknown bg (below 0) makes them unknown.
void shift_rows(term_state &t, const row_move &m, int fg, int bg);
