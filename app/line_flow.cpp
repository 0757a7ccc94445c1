#include "app/line_flow.h"

#include "console/model/conio.h"

#include <cstring>

namespace {

// The messages of row 5: one for each outcome of a line, and for a line
// refused by the check one for each of its codes. A new message is a new
// row here.
struct result_text {
    line_result result;
    int code; // the code of syntax, for a line refused
    const char *text;
};
const result_text messages[] = {
    {line_result::converted, 0, "Syntax correct"},
    {line_result::refused, 1, "Error 1, invalid begin char"},
    {line_result::refused, 2, "Error 2, invalid character"},
    {line_result::refused, 3, "Error 3, invalid character pair"},
    {line_result::refused, 4, "Error 4, unbalanced parentheses"},
    {line_result::refused, 5, "Error 5, right ) found before left ("},
    {line_result::too_long, 0, "Error 6, line too long"},
};

// Shows a result message on row 5 of the full-screen window. Deleting the
// row first also removes the part of a long row 4 that wrapped onto it.
void report(const char *t) {
    gotoxy(1, 5);
    delline();
    cprintf("%s", t);
}

} // namespace

const char *result_message(const line_outcome &o) {
    for (const result_text &m : messages)
        if (m.result == o.result && m.code == o.code) return m.text;
    return "";
}

line_outcome take_line(const char *line, const line_info &info, const line_watch &w) {
    if (line != niz) {
        size_t n = strnlen(line, sizeof niz - 1);
        memmove(niz, line, n);
        niz[n] = 0;
    }
    // flag: the line holds a character that is not white space, in niz or
    // past what niz kept of it (info.tail); kept: how many niz holds, and so
    // how long the squeezed line will be.
    int kept = 0;
    for (ptr1 = niz; *ptr1; ptr1++) kept += !is_white(*ptr1);
    bool flag = kept > 0 || info.tail;
    if (!flag) return {line_result::blank};
    line_outcome o = {line_result::too_long};
    if (!too_long_for_niz(info.len, kept)) {
        reset_buffers();
        compress();
        int code = syntax();
        o = code == 0 ? line_outcome{line_result::converted}
                      : line_outcome{line_result::refused, code, fault};
    }
    report(result_message(o));
    if (w.checked) w.checked(o);
    if (o.result == line_result::converted) opz(w);
    return o;
}
