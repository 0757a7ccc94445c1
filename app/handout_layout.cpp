#include "app/handout_layout.h"

#include <algorithm>

namespace {

// The room a written character takes, and the height of a row: a line to
// write on and, for each line more, the height of a line of handwriting
// under it; a row's rule.
constexpr double char_mm = 2.5;
constexpr double row_mm(int lines) { return 4.5 + 3.2 * (lines - 1) + 0.3; }

// The widths of the columns that a row's height follows, in each layout,
// their padding taken off: the stack and the tape of a conversion, the
// action and the value stack of an evaluation (markup_html.cpp's col
// widths; the action of a conversion is one short phrase, which fits a
// line).
struct widths {
    double page, stack, tape, action, values;
};
constexpr double padding = 2;
constexpr widths wide = {186, 40 - padding, 85 - padding, 68 - padding, 103 - padding};
constexpr widths narrow = {91, 14.5 - padding, 34.5 - padding, 30.5 - padding, 49 - padding};

// The heights of the page's parts: the page of the smaller paper (Letter)
// and of the larger (A4) within their margins, an exercise's heading line,
// the task, the line to mark, a table's heading row and margin, a result,
// the line before an evaluation, the lines to say why, the space below an
// exercise.
constexpr double column_mm = 256.4 - 8, page_mm = 274 - 4;
constexpr double heading_line = 5, task = 5.5, marks = 9, table_head = 5.8, result = 6.5,
                 evaluation_line = 5.5, why = 15, below = 3, tree_space = 5 + 60 + 2;

// The lines of handwriting n characters take in a column w wide.
int lines_of(int n, double w) {
    int per_line = int(w / char_mm + 0.01);
    int lines = n <= per_line ? 1 : (n + per_line - 1) / per_line;
    return lines < row_lines_max ? lines : row_lines_max;
}

// The lines of each of the n rows of a table, the more of those the two
// columns' texts take (a and b characters, in columns wa and wb wide), or
// one for a table left blank, into lines; returns the table's height.
double table_height(int n, bool filled, const int *a, double wa, const int *b, double wb,
                    unsigned char *lines) {
    double h = table_head;
    for (int i = 0; i < n && i < layout_rows_max; i++) {
        int k = filled ? std::max(lines_of(a[i], wa), lines_of(b[i], wb)) : 1;
        lines[i] = (unsigned char)k;
        h += row_mm(k);
    }
    return h;
}

// The lines of each row of m's tables in the layout w, into l, and the
// height of each table; returns the exercise's height.
double height(const exercise_measures &m, const widths &w, exercise_layout &l, double *conversion,
              double *evaluation) {
    // The heading: "Exercise 12: " and the line in a fixed-width font.
    double h = heading_line * (int((30 + 1.905 * m.expression) / w.page) + 1);
    h += task + (m.errors ? marks : 0);
    *conversion = table_height(m.rows, m.converted, m.tape, w.tape, m.stack, w.stack, l.lines);
    h += *conversion + result;
    *evaluation = 0;
    if (m.evaluation) {
        *evaluation = table_height(m.evaluation_rows, m.converted, m.action, w.action, m.values,
                                   w.values, l.evaluation_lines);
        h += evaluation_line + *evaluation + (m.value ? result : 0);
    }
    // The tree's space, under its line, is as tall on the key as on the
    // worksheet.
    if (m.tree) h += tree_space + result;
    return h + (m.errors ? why : 0) + below;
}

} // namespace

exercise_layout lay_out(const exercise_measures &m) {
    exercise_layout beside, whole;
    double conversion, evaluation;
    double half = height(m, narrow, beside, &conversion, &evaluation);
    double full = height(m, wide, whole, &conversion, &evaluation);
    // Half the width is worth up to half as high again: two of them side
    // by side still take less of the page. A line refused is told by
    // nothing: its rows are blank on the key too, and its reason needs the
    // width.
    if (m.converted && half <= column_mm && half <= 1.6 * full && m.expression <= 44) {
        beside.narrow = true;
        return beside;
    }
    whole.fits = full <= page_mm;
    whole.conversion_fits = conversion <= page_mm - 2 * heading_line;
    whole.evaluation_fits = evaluation <= page_mm - 2 * heading_line;
    return whole;
}
