#include "console/term/screen_view.h"

#include <cstring>

const screen &screen_view(const screen &s, int height) {
    if (height >= rows) return s;
    static screen view;
    view = s;
    // Screen row y + 1 (0-based) on the view's row y, from row 3 on; the row
    // versions go with the rows, so that a scroll of the model is one of the
    // view too.
    memmove(view.c[1], view.c[2], sizeof view.c[0] * (rows - 2));
    memmove(view.row_version + 1, view.row_version + 2, sizeof view.row_version[0] * (rows - 2));
    if (view.y > 1) view.y--;
    if (view.top > 1) view.top--;
    if (view.bottom > 1) view.bottom--;
    return view;
}
