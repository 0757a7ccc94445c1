#include "engine/engine.h"

syntax_fault fault;

namespace {

// The allowed pairs: the row is the class of the left character, '(' 0,
// operand 1, operator 2, ')' 3; the column that of the right one, the same
// and the end marker 4.
const int tab[4][5] = {
    {1, 1, 0, 0, 0},
    {0, 0, 1, 1, 1},
    {1, 1, 0, 0, 0},
    {0, 0, 1, 1, 1},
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
    int bracket = 0, row, col;
    char ch;
    fault = {0, 0};
    ptr = niz;
    if (*ptr != '(' && !is_operand(*ptr)) return fail(1, ptr, 1);
    for (ptr++; *ptr; ptr++) {
        ch = *(ptr - 1);
        row = 10;
        if (ch == '(') bracket++, row = 0;
        if (is_operand(ch)) row = 1;
        if (is_operator(ch)) row = 2;
        if (ch == ')') {
            if (--bracket < 0) return fail(5, ptr - 1, 1);
            row = 3;
        }
        ch = *ptr;
        col = 10;
        if (ch == '(') col = 0;
        if (is_operand(ch)) col = 1;
        if (is_operator(ch)) col = 2;
        if (ch == ')') col = 3;
        if (ch == '#') col = 4;
        if (row == 10) return fail(2, ptr - 1, 1);
        if (col == 10) return fail(2, ptr, 1);
        if (tab[row][col] != 1) return fail(3, ptr - 1, 2);
    }
    return bracket != 0 ? fail(4, unclosed(), 1) : 0;
}
