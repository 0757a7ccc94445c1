#include "console/term/row_moves.h"

#include <cstring>

namespace {

// The terminal row that shows the look of model row y, when it is not row
// y itself: -1 when none does. A blank row looks like every other blank row
// of its colours, so it tells nothing of where rows went.
int source_of(const term_state &t, const screen &s, int y) {
    std::uint64_t v = s.row_version[y];
    if (!t.drawn.changed(s, y) || (v & blank_row_version)) return -1;
    for (int r = 0; r < t.height; r++)
        if (t.drawn.version[r] == v) return r;
    return -1;
}

// Model row y is shown on terminal row y + by.
bool shown_at(const term_state &t, const screen &s, int y, int by) {
    return y + by >= 0 && y + by < t.height && t.drawn.version[y + by] == s.row_version[y];
}

// Model row y is a row of blanks on background bg that the terminal does
// not show yet.
bool blank_to_draw(const term_state &t, const screen &s, int y, int bg) {
    std::uint64_t v = s.row_version[y];
    if (!t.drawn.changed(s, y) || !(v & blank_row_version) || int(v & 0xff) != bg) return false;
    for (const cell &c : t.c[y])
        if (glyph(c.ch) != ' ' || c.bg != bg) return true;
    return false;
}

} // namespace

bool find_row_move(const term_state &t, const screen &s, row_move *m) {
    int best = 0;
    for (int y = 0; y < t.height; y++) {
        int src = source_of(t, s, y);
        if (src < 0) continue;
        int by = src - y, a = y, b = y;
        while (a > 0 && shown_at(t, s, a - 1, by)) a--;
        while (b + 1 < t.height && shown_at(t, s, b + 1, by)) b++;
        // What the move saves: the rows of the block that need drawing now.
        int saved = 0;
        for (int r = a; r <= b; r++) saved += t.drawn.changed(s, r);
        if (saved > best) {
            best = saved;
            *m = by > 0 ? row_move{a, b + by, by} : row_move{a + by, b, by};
        }
        y = b;
    }
    // A run of rows that become blank in one colour: scrolling them by their
    // own height blanks them all at once.
    for (int y = 0; y < t.height; y++) {
        int bg = int(s.row_version[y] & 0xff), b = y;
        if (!blank_to_draw(t, s, y, bg)) continue;
        while (b + 1 < t.height && blank_to_draw(t, s, b + 1, bg)) b++;
        if (b - y + 1 > best) best = b - y + 1, *m = row_move{y, b, b - y + 1};
        y = b;
    }
    return best > 0;
}

void shift_rows(term_state &t, const row_move &m, int fg, int bg) {
    cell blank =
        bg < 0 ? cell{0, 0, 255} : cell{' ', (unsigned char)(fg < 0 ? 0 : fg), (unsigned char)bg};
    auto take = [&](int to, int from) {
        if (from >= m.top && from <= m.bottom) {
            memcpy(t.c[to], t.c[from], sizeof t.c[to]);
            t.drawn.version[to] = t.drawn.version[from];
            return;
        }
        for (cell &c : t.c[to]) c = blank;
        t.drawn.version[to] = 0; // to be compared cell by cell
    };
    if (m.by > 0)
        for (int y = m.top; y <= m.bottom; y++) take(y, y + m.by);
    else
        for (int y = m.bottom; y >= m.top; y--) take(y, y + m.by);
}
