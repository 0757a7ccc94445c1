/*
 * Compares what the terminal shows with the model's cells after mapping the model's glyph and
 * colours to what is sent, and describes the first mismatch in words.
 */
#include "tests/support/terminal_check.h"

#include "console/term/encoder.h"

std::string cell_difference(const vt_cell &shown, const cell &model) {
    if (shown.ch != glyph(model.ch))
        return std::string("the glyph '") + shown.ch + "' where '" + glyph(model.ch) + "' was due";
    if (shown.bg != sgr_background(model.bg))
        return "the background " + std::to_string(shown.bg) + " where " +
               std::to_string(sgr_background(model.bg)) + " was due";
    if (shown.ch != ' ' && shown.fg != sgr_text_colour(model.fg))
        return "the text colour " + std::to_string(shown.fg) + " where " +
               std::to_string(sgr_text_colour(model.fg)) + " was due";
    return "";
}

std::string row_difference(const vt &term, int row, const screen &s, int model_row) {
    for (int x = 0; x < cols; x++) {
        // Neither row is checked, so both must be at least 1: row 1 reads c[0], while x = 4 is
        // reported as column 5.
        std::string d = cell_difference(term.c[size_t(row - 1)][size_t(x)], s.c[model_row - 1][x]);
        if (!d.empty()) return "column " + std::to_string(x + 1) + ": " + d;
    }
    return "";
}
