// How the printed handout lays an exercise out: the lines of handwriting
// each row of its tables has room for, whether it stands beside another
// (narrow, half the page's width) and whether it fits on a page. The sizes
// are those of the HTML's style (markup_html.cpp), in millimetres; the key
// and the worksheet take the same layout from the key's answers, so that
// their pages pair.
#pragma once

// What an exercise holds, in characters, which gives its size.
struct exercise_measures {
    int expression = 0;      // the length of the line of its heading
    bool converted = false;  // else refused: the rows are blank on the key too
    bool errors = false;     // the line to mark an error under and the line to say why
    bool evaluation = false; // the table of the evaluation
    bool value = false;      // the line of the value under it
    bool tree = false;       // the tree's drawing, or its space, and the Polish notation
    int rows = 0, evaluation_rows = 0;
    // For each row of the conversion the stack and the tape after it, for
    // each of the evaluation the action and the value stack after it; null
    // for a line refused.
    const int *stack = nullptr, *tape = nullptr;
    const int *action = nullptr, *values = nullptr;
};

// The most rows of an exercise's table.
constexpr int layout_rows_max = 120;

// The most lines of handwriting a row has room for.
constexpr int row_lines_max = 16;

// How an exercise is laid out.
struct exercise_layout {
    bool narrow = false;         // beside another, in half the page's width
    bool fits = true;            // kept whole on one page
    bool conversion_fits = true; // each table kept whole, where the exercise is not
    bool evaluation_fits = true;
    unsigned char lines[layout_rows_max] = {};            // of each row of the conversion
    unsigned char evaluation_lines[layout_rows_max] = {}; // of each row of the evaluation
};

// The layout of the exercise m: narrow where its rows fit half the page's
// width in few more lines than the whole width takes and it fits a page
// there; else the whole width. Every row has at least a line.
exercise_layout lay_out(const exercise_measures &m);
