// The small terminal against the screen model, cell by cell, in the colours
// the terminal display sends for the model's.
#pragma once

#include "console/model/screen.h"
#include "tests/support/vt.h"

#include <string>

// How the terminal's cell differs from the model's: its glyph, its
// background, or the text colour of a cell that is not blank; "" when it
// shows the model's cell.
std::string cell_difference(const vt_cell &shown, const cell &model);

// The first cell of the terminal's row that differs from the screen's
// model_row (both 1-based), with its column; "" when the row shows it.
std::string row_difference(const vt &term, int row, const screen &s, int model_row);
