// The parts a handout is made of, each written in one format: the seam
// between the document's structure (steps.cpp) and its formats, one file a
// format (markup_markdown.cpp, markup_html.cpp).
#pragma once

#include <cstddef>

// A part of a line of running text: prose, a code span, or a space left
// blank for the student to write in, named by what goes there.
enum class piece_kind : unsigned char { text, code, blank };
struct piece {
    piece_kind kind;
    const char *s; // the text, already visible; for a blank its name
};

// A column of a table: its heading, which is also the class of its column
// in HTML, and the cell of the rule under the heading row in Markdown,
// which aligns the column and gives it its width there.
struct column {
    const char *name;
    const char *rule;
};

// A cell of a table's row: prose or code, visible text (see visible) of a
// few hundred bytes at most; a cell of nullptr is left blank.
struct table_cell {
    bool code;
    const char *s;
};

// The most columns a table has.
constexpr int table_columns_max = 8;

// The parts a handout is made of, each written in one format. The writer of
// the document's structure calls only these; text handed to them is
// printable (see visible), and each format escapes what its markup needs.
struct markup {
    // The document's head and its title; kind names the handout.
    void (*begin)(const char *title, const char *kind);
    // The end of the part above the first section.
    void (*header_end)();
    void (*end)();
    // A section: role names what it holds ("exercise", "priorities") and,
    // after a blank, how it is laid out: "narrow" beside another in half
    // the width, "long" where it may go on over a page.
    void (*section_begin)(const char *role);
    void (*section_end)();
    // A section's heading: text, then code as a code span when there is one.
    void (*heading)(const char *text, const char *code);
    // A paragraph of the pieces p[0 .. n).
    void (*paragraph)(const char *role, const piece *p, int n);
    // The lines lines[0 .. n) as they are, in a fixed-width font.
    void (*block)(const char *const *lines, int n);
    // A table of the columns c[0 .. n), n at most table_columns_max, and
    // its rows, a cell for each column, written straight into the output.
    // A table that may go on over a page has continued, the heading its
    // part on a later page repeats, such as "Exercise 8, continued"; else
    // nullptr.
    void (*table_begin)(const column *c, int n, const char *continued);
    // A row of the cells c[0 .. n), with room for lines lines of
    // handwriting in each cell, the same on the key as on the worksheet.
    void (*table_row)(const table_cell *c, int n, int lines);
    void (*table_end)();
    // The expression tree at root (engine/tree.h) drawn; for root -1 a
    // framed empty space as large, to draw one in.
    void (*tree)(int root);
};

// The formats.
extern const markup markdown_markup, html_markup;
