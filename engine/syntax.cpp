#include "engine/engine.h"

// The allowed pairs: the row is the class of the left character, '(' 0,
// operand 1, operator 2, ')' 3; the column that of the right one, the same
// and the end marker 4.
static const int tab[4][5] = {
    {1, 1, 0, 0, 0},
    {0, 0, 1, 1, 1},
    {1, 1, 0, 0, 0},
    {0, 0, 1, 1, 1},
};

int syntax() {
    int bracket = 0, row, col;
    char ch;
    ptr = niz;
    if (*ptr != '(' && !operand(*ptr)) return 1;
    for (ptr++; *ptr; ptr++) {
        ch = *(ptr - 1);
        row = 10;
        if (ch == '(') bracket++, row = 0;
        if (operand(ch)) row = 1;
        if (oper(ch)) row = 2;
        if (ch == ')') {
            if (--bracket < 0) return 5;
            row = 3;
        }
        ch = *ptr;
        col = 10;
        if (ch == '(') col = 0;
        if (operand(ch)) col = 1;
        if (oper(ch)) col = 2;
        if (ch == ')') col = 3;
        if (ch == '#') col = 4;
        if (row == 10 || col == 10) return 2;
        if (tab[row][col] != 1) return 3;
    }
    return bracket != 0 ? 4 : 0;
}
