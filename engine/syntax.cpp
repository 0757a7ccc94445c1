#include "engine/engine.h"

syntax_fault fault;

namespace {

// The allowed pairs, 1 where a character of the row's class may stand
// before one of the column's, indexed by char_class: the columns in the
// order of the rows, then the end marker, which has a column but no row (it
// is only ever the right member of a pair). White space and the class other
// have neither.
constexpr char_class last_row = char_class::close_paren, last_col = char_class::end_marker;
static_assert(int(char_class::open_paren) == 0 && int(char_class::operand) == 1 &&
              int(char_class::binary_op) == 2 && int(char_class::close_paren) == 3 &&
              int(char_class::end_marker) == 4);
const int tab[int(last_row) + 1][int(last_col) + 1] = {
    {1, 1, 0, 0, 0}, // (
    {0, 0, 1, 1, 1}, // operand
    {1, 1, 0, 0, 0}, // operator
    {0, 0, 1, 1, 1}, // )
};

// Records where the check failed and returns its code.
int fail(int code, const char *at, int width) {
    fault = {int(at - niz), width};
    return code;
}

// The last '(' of niz that no ')' after it closes.
const char *unclosed() {
    const char *p = niz;
    while (*p) p++;
    for (int open = 0; p > niz;) {
        char ch = *--p;
        if (ch == ')') open++;
        if (ch == '(' && open-- == 0) return p;
    }
    return niz;
}

} // namespace

int syntax() {
    int bracket = 0;
    fault = {0, 0};
    ptr = niz;
    if (*ptr != '(' && !is_operand(*ptr)) return fail(1, ptr, 1);
    for (ptr++; *ptr; ptr++) {
        char_class row = class_of(*(ptr - 1)), col = class_of(*ptr);
        // Within a pair: a surplus ')' first, then a character without a
        // place in the table, then the pair itself.
        if (row == char_class::open_paren) bracket++;
        if (row == char_class::close_paren && --bracket < 0) return fail(5, ptr - 1, 1);
        if (row > last_row) return fail(2, ptr - 1, 1);
        if (col > last_col) return fail(2, ptr, 1);
        if (tab[int(row)][int(col)] != 1) return fail(3, ptr - 1, 2);
    }
    return bracket != 0 ? fail(4, unclosed(), 1) : 0;
}
