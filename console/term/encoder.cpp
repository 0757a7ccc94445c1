#include "encoder.h"

#include <cstdio>
#include <cstring>

namespace {

// Basic terminal colour of each model colour 0-7.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A growing byte string inside the caller's buffer.
struct byte_sink {
    char *p;
    void put(const char *s) {
        size_t n = strlen(s);
        memcpy(p, s, n);
        p += n;
    }
    void put(char c) { *p++ = c; }
};

// The shortest way to move the cursor from (tx, ty) to (x, y), 0-based, into
// best; either coordinate of the start may be -1 (unknown).
void motion(int tx, int ty, int x, int y, char *best) {
    char cand[32];
    if (x == 0 && y == 0)
        strcpy(best, "\x1b[H");
    else if (x == 0)
        snprintf(best, 32, "\x1b[%dH", y + 1);
    else
        snprintf(best, 32, "\x1b[%d;%dH", y + 1, x + 1);
    auto offer = [&] {
        if (strlen(cand) < strlen(best)) strcpy(best, cand);
    };
    if (ty == y) {
        snprintf(cand, sizeof cand, "\x1b[%dG", x + 1);
        offer();
        if (x == 0) strcpy(cand, "\r"), offer();
        if (tx >= 0 && x > tx) {
            if (x - tx == 1)
                strcpy(cand, "\x1b[C");
            else
                snprintf(cand, sizeof cand, "\x1b[%dC", x - tx);
            offer();
        }
        if (tx >= 0 && x < tx) {
            if (tx - x <= 3)
                memset(cand, '\b', tx - x), cand[tx - x] = 0;
            else
                snprintf(cand, sizeof cand, "\x1b[%dD", tx - x);
            offer();
        }
    }
    if (ty >= 0 && y > ty && y - ty <= 8) {
        if (tx == x) memset(cand, '\n', y - ty), cand[y - ty] = 0, offer();
        if (x == 0) cand[0] = '\r', memset(cand + 1, '\n', y - ty), cand[y - ty + 1] = 0, offer();
    }
    if (tx == x && ty >= 0 && y != ty) {
        snprintf(cand, sizeof cand, "\x1b[%dd", y + 1);
        offer();
    }
}

// A grid of cells placed on the terminal: what it should show, what the
// terminal is known to show there, and where its top-left cell stands.
struct grid {
    const cell *want;
    cell *known;
    int stride;     // cells from one row to the next in both arrays
    int width;      // the columns used
    int left, top;  // 0-based terminal position of cell (0, 0)
    int right_edge; // the terminal's width

    const cell &w(int x, int y) const { return want[y * stride + x]; }
    cell &k(int x, int y) const { return known[y * stride + x]; }
};

struct encoder {
    term_state &t; // its x and y are the terminal's cursor, in terminal columns and rows
    grid g;
    byte_sink o;

    void colours(int fg, int bg) {
        bool f = fg >= 0 && fg != t.fg, b = bg != t.bg;
        if (f && b)
            o.p += snprintf(o.p, 16, "\x1b[%d;%dm", sgr_text_colour(fg), sgr_background(bg));
        else if (f)
            o.p += snprintf(o.p, 16, "\x1b[%dm", sgr_text_colour(fg));
        else if (b)
            o.p += snprintf(o.p, 16, "\x1b[%dm", sgr_background(bg));
        if (fg >= 0) t.fg = fg;
        t.bg = bg;
    }

    // Writes the wanted cell (x, y) at the terminal cursor, which stands there.
    void draw(int x, int y) {
        const cell &m = g.w(x, y);
        if (glyph(m.ch) == ' ')
            colours(t.bg == m.bg ? -1 : m.fg, m.bg);
        else
            colours(m.fg, m.bg);
        o.put(glyph(m.ch));
        g.k(x, y) = m;
        // In the grid's last column, or the terminal's, the terminal may hold
        // the cursor there with a wrap pending; its column is then best
        // treated as unknown.
        int tx = g.left + x;
        t.x = x + 1 < g.width && tx + 1 < g.right_edge ? tx + 1 : -1;
    }

    // Can the wanted cell (x, y) be written with the colours now set?
    bool fits(int x, int y) const {
        const cell &m = g.w(x, y);
        return m.bg == t.bg && (glyph(m.ch) == ' ' || m.fg == t.fg);
    }

    void moveto(int x, int y) {
        int tx = g.left + x, ty = g.top + y;
        if (t.y == ty && t.x >= g.left && tx > t.x && tx - t.x <= 3) {
            // Rewriting the few cells between costs less than any motion.
            int k = t.x - g.left;
            while (k < x && look_alike(g.k(k, y), g.w(k, y)) && fits(k, y)) k++;
            if (k == x) {
                for (k = t.x - g.left; k < x; k++) o.put(glyph(g.w(k, y).ch));
                t.x = tx;
                return;
            }
        }
        if (t.x == tx && t.y == ty) return;
        char m[32];
        motion(t.x, t.y, tx, ty, m);
        o.put(m);
        t.x = tx, t.y = ty;
    }

    // Draws the changed cells of row y.
    void row(int y) {
        for (int x = 0; x < g.width; x++) {
            const cell &m = g.w(x, y);
            if (look_alike(g.k(x, y), m)) continue;
            if (glyph(m.ch) == ' ') {
                // A run of blanks on one background: erase it when that is
                // cheaper than writing it. Erasing to the end of the line
                // is only for a run that ends at the terminal's edge.
                int e = x;
                while (e < g.width && glyph(g.w(e, y).ch) == ' ' && g.w(e, y).bg == m.bg) e++;
                char er[16];
                if (e == g.width && g.left + e == g.right_edge)
                    strcpy(er, "\x1b[K");
                else if (e - x == 1)
                    strcpy(er, "\x1b[X");
                else
                    snprintf(er, sizeof er, "\x1b[%dX", e - x);
                if (int(strlen(er)) < e - x) {
                    moveto(x, y);
                    colours(-1, m.bg);
                    o.put(er);
                    for (int k = x; k < e; k++) g.k(k, y) = g.w(k, y);
                    x = e - 1;
                    continue;
                }
            }
            moveto(x, y);
            draw(x, y);
        }
    }
};

} // namespace

bool look_alike(const cell &a, const cell &b) {
    char g = glyph(a.ch);
    return g == glyph(b.ch) && a.bg == b.bg && (g == ' ' || a.fg == b.fg);
}

int sgr_text_colour(int c) { return (c < 8 ? 30 : 90) + ansi[c & 7]; }
int sgr_background(int c) { return 40 + ansi[c & 7]; }

void forget_terminal(term_state &t) {
    for (auto &r : t.c)
        for (auto &c : r) c = {0, 0, 255};
    t.drawn.forget();
    t.x = t.y = -1;
    t.fg = t.bg = -1;
}

void forget_block(term_block &b) {
    for (auto &r : b.known)
        for (auto &c : r) c = {0, 0, 255};
    b.drawn_version = 0;
}

size_t render(term_state &t, const screen &s, char *out) { return render(t, s, nullptr, 0, out); }

size_t render(term_state &t, const screen &s, term_block *const *blocks, int count, char *out) {
    static const char hide[] = "\x1b[?25l";
    encoder e{t, {&s.c[0][0], &t.c[0][0], cols, cols, 0, 0, t.width}, {out}};
    // Hide the cursor first; if no cell needs drawing, take it back.
    e.o.put(hide);
    for (int y = 0; y < rows; y++) {
        if (!t.drawn.changed(s, y)) continue;
        e.row(y);
        t.drawn.mark(s, y);
    }
    for (int i = 0; i < count; i++) {
        term_block &b = *blocks[i];
        if (b.drawn_version == b.version) continue;
        encoder be{t,
                   {&b.want[0][0], &b.known[0][0], block_cols, b.width, b.left, b.top, t.width},
                   {e.o.p}};
        for (int y = 0; y < b.height; y++) be.row(y);
        e.o.p = be.o.p;
        b.drawn_version = b.version;
    }
    bool drawn = e.o.p != out + sizeof hide - 1;
    if (!drawn) e.o.p = out;
    e.moveto(s.x - 1, s.y - 1);
    if (drawn) e.o.put("\x1b[?25h");
    return size_t(e.o.p - out);
}
