// The expression tree on the screen, after an evaluation: the trace window
// shows the tree the value stack built under a heading of its own on row
// 6, top-down where that fits the window and sideways where it does not,
// and under it the three notations of the expression, each named. Drawn on
// the screen model, so that every display shows it.
#pragma once

#include "console/model/screen.h"

// What show_tree drew: the rows of the drawing, and the most rows it can
// be scrolled by (0 where it fits the window).
struct tree_view {
    int rows;
    int scroll_max;
};

// The screen at the tree's wait: the screen s of the summary, with
// "Expression tree" and how it is drawn on row 6, and the trace window
// cleared for the tree at root, from row `scroll` of its drawing on (cut
// to what there is), and at the foot infix (fully parenthesised), the
// Polish and the inverse Polish notation, then note, when not "", in
// yellow. The window, colours and cursor stay those of s.
tree_view show_tree(const screen &s, int root, const char *infix, int scroll, const char *note);

// The screen of the question of the Polish notation in practice: the
// screen s of the summary, its key prompt taken away, with "Polish
// notation" on row 6 and what to type in the trace window, the window and
// cursor left where the answer is read.
void show_polish_question(const screen &s);

// The most bytes judge_polish writes, its NUL included.
constexpr int polish_note_max = 256;

// What the learner's answer typed (blanks left out) is against the Polish
// notation polish, in a sentence into the n bytes of out: right, or which
// symbol is the first wrong one and what it is.
void judge_polish(const char *typed, const char *polish, char *out, int n);
