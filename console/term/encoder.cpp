#include "console/term/encoder.h"

#include "console/term/row_moves.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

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

// How a block of rows moves on the terminal.
enum class move_kind {
    region_scroll,       // a scroll region around the block, SU or SD, the whole terminal again
    delete_insert_lines, // DL where rows leave the block, IL where blank rows come in
};

// One move of an update: the rows, how, and the background to set before it
// for the rows that come in; -1 leaves the colours as they are.
struct planned_move {
    row_move rows;
    move_kind kind;
    int bg;
};

// The moves an update makes before it draws cells, in order.
struct move_plan {
    static constexpr int most = 4;
    planned_move move[most];
    int n = 0;
};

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

// The screen's cells as a grid at the terminal's top-left corner.
grid screen_grid(term_state &t, const screen &s) {
    return {&s.c[0][0], &t.c[0][0], cols, cols, 0, 0, t.width};
}

struct encoder {
    term_state &t; // its x and y are the terminal's cursor, in terminal columns and rows
    grid g;        // what draw, row and moveto work on
    byte_sink o;
    int final_row;        // the terminal row where the cursor is left, 0-based
    bool off_row = false; // the cursor has been taken to another row

    void colours(int fg, int bg) {
        bool f = t.colour && fg >= 0 && fg != t.fg, b = t.colour && bg != t.bg;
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

    // Puts the terminal cursor on the grid's cell (x, y).
    void moveto(int x, int y) {
        int tx = g.left + x, ty = g.top + y;
        if (ty != final_row) off_row = true;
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

    // Puts the cursor on row y, in whichever column costs least to reach:
    // what follows acts on the whole row.
    void goto_row(int y) {
        if (y != final_row) off_row = true;
        if (t.y == y) return;
        char to_first[32], straight[32];
        motion(t.x, t.y, 0, y, to_first);
        if (t.x > 0) {
            motion(t.x, t.y, t.x, y, straight);
            if (strlen(straight) < strlen(to_first)) {
                o.put(straight);
                t.y = y;
                return;
            }
        }
        o.put(to_first);
        t.x = 0, t.y = y;
    }

    // A control sequence with a count that defaults to 1.
    void counted(int n, char final) {
        if (n == 1)
            o.p += snprintf(o.p, 8, "\x1b[%c", final);
        else
            o.p += snprintf(o.p, 16, "\x1b[%d%c", n, final);
    }

    // Moves the rows on the terminal as pm says, and t with them; the
    // blocks' known cells move with them on a terminal wider than the screen.
    void move_rows(const planned_move &pm) {
        const row_move &m = pm.rows;
        int n = m.by > 0 ? m.by : -m.by;
        off_row = true; // the cursor goes to the block's edges
        if (t.width != cols) {
            // The rows move across the terminal's whole width: those that
            // come in must be in its own colours, as the cells past the
            // screen are.
            o.put("\x1b[m");
            t.fg = t.bg = -1;
        } else if (pm.bg >= 0) {
            colours(-1, pm.bg);
        }
        if (pm.kind == move_kind::region_scroll) {
            // Setting and resetting the region both put the cursor home.
            o.p += snprintf(o.p, 16, "\x1b[%d;%dr", m.top + 1, m.bottom + 1);
            counted(n, m.by > 0 ? 'S' : 'T');
            o.put("\x1b[r");
            t.x = t.y = 0;
        } else {
            // Deleting first takes rows from below the block up to the
            // terminal's last row, and inserting pushes them back: the rows
            // below the block end where they were, whatever the height.
            goto_row(m.by > 0 ? m.top : m.bottom - n + 1);
            counted(n, 'M');
            t.x = -1; // some terminals put the cursor in the first column
            goto_row(m.by > 0 ? m.bottom - n + 1 : m.top);
            counted(n, 'L');
            t.x = -1;
        }
        shift_rows(t, m, t.fg, t.bg);
    }

    // What every update does before it draws: the whole terminal as the
    // scroll region, then the moves of p.
    void start(const move_plan &p) {
        if (!t.whole_region) {
            // A region left by another program would scroll at any line
            // feed inside it.
            o.put("\x1b[r");
            t.x = t.y = 0, t.whole_region = true;
            if (final_row != 0) off_row = true;
        }
        for (int i = 0; i < p.n; i++) move_rows(p.move[i]);
    }

    // Draws the changed cells of the grid's row y.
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

// What the terminal is known to show of each block during one update: the
// blocks' own cells, or for an update only tried, copies of them.
struct block_cells {
    cell c[block_rows][block_cols];
};

// Moves a block's known cells as the terminal moved its rows on m, across
// its whole width; a row that comes in, or comes from outside the block, is
// unknown.
void shift_block(const term_block &b, cell (*known)[block_cols], const row_move &m) {
    auto take = [&](int to, int from) {
        int ft = b.top + from;
        if (from >= 0 && from < b.height && ft >= m.top && ft <= m.bottom)
            memcpy(known[to], known[from], sizeof known[to]);
        else
            for (cell &c : known[to]) c = {0, 0, 255};
    };
    for (int i = 0; i < b.height; i++) {
        // Upwards moves fill rows from the top down, downwards ones the other way.
        int y = m.by > 0 ? i : b.height - 1 - i, ty = b.top + y;
        if (ty >= m.top && ty <= m.bottom) take(y, y + m.by);
    }
}

// The room kept before an update for hiding the cursor.
const char hide[] = "\x1b[?25l", show[] = "\x1b[?25h";
constexpr size_t hide_size = sizeof hide - 1;

// The blocks beside the screen that an update draws.
struct block_list {
    term_block *const *b;
    int n;
};

// Appends to out the update that makes the moves of p and then draws every
// cell of the screen and of the blocks that still differs; updates t. An
// update only tried leaves the blocks as they were. Returns the number of
// bytes.
size_t update(term_state &t, const screen &s, const move_plan &p, block_list blocks, bool tried,
              char *out) {
    static block_cells scratch[max_blocks];
    encoder e{t, screen_grid(t, s), {out + hide_size}, s.y - 1};
    e.start(p);
    for (int y = 0; y < t.height; y++) {
        if (!t.drawn.changed(s, y)) continue;
        e.row(y);
        t.drawn.mark(s, y);
    }
    // Rows moved across the terminal's whole width move the blocks too.
    bool moved_blocks = p.n > 0 && t.width != cols;
    for (int i = 0; i < blocks.n && i < max_blocks; i++) {
        term_block &b = *blocks.b[i];
        if (b.drawn_version == b.version && !moved_blocks) continue;
        cell(*known)[block_cols] = b.known;
        if (tried) {
            memcpy(scratch[i].c, b.known, sizeof b.known);
            known = scratch[i].c;
        }
        if (moved_blocks)
            for (int k = 0; k < p.n; k++) shift_block(b, known, p.move[k].rows);
        e.g = {&b.want[0][0], &known[0][0], block_cols, b.width, b.left, b.top, t.width};
        for (int y = 0; y < b.height; y++) e.row(y);
        if (!tried) b.drawn_version = b.version;
    }
    e.g = screen_grid(t, s);
    e.moveto(s.x - 1, s.y - 1);
    size_t n = size_t(e.o.p - (out + hide_size));
    if (!e.off_row) {
        // The cursor only goes along the row where it is left, as when
        // typing: nothing is seen jumping.
        memmove(out, out + hide_size, n);
        return n;
    }
    memcpy(out, hide, hide_size);
    memcpy(out + hide_size + n, show, sizeof show - 1);
    return n + hide_size + sizeof show - 1;
}

// The background of the first cell that comes in blank when m moves rows.
int incoming_background(const screen &s, const row_move &m) {
    return s.c[m.by > 0 ? m.bottom - m.by + 1 : m.top][0].bg;
}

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
    t.whole_region = false;
}

void forget_block(term_block &b) {
    for (auto &r : b.known)
        for (auto &c : r) c = {0, 0, 255};
    b.drawn_version = 0;
}

size_t render(term_state &t, const screen &s, char *out) { return render(t, s, nullptr, 0, out); }

size_t render(term_state &t, const screen &s, term_block *const *blocks, int count, char *out) {
    block_list bl = {blocks, count};
    // Each try encodes a whole update into out; the last one made is the
    // one kept. The blocks count in each try, as rows moved across the
    // whole width take their cells along.
    move_plan p;
    // The copies of t, each the size of the screen, live off the stack.
    static term_state moved, drawn_only, tried;
    moved = t; // t after the moves of p
    size_t best = 0;
    row_move m;
    while (p.n < move_plan::most && find_row_move(moved, s, &m)) {
        if (p.n == 0) {
            drawn_only = t;
            best = update(drawn_only, s, p, bl, true, out);
        }
        move_plan chosen = p;
        int bg = incoming_background(s, m);
        for (move_kind k : {move_kind::region_scroll, move_kind::delete_insert_lines})
            for (int set_bg : {-1, bg}) {
                // A scroll region holds two rows at least: a terminal ignores
                // one of a single row and would scroll the whole screen.
                if (k == move_kind::region_scroll && m.top == m.bottom) continue;
                if (set_bg >= 0 && (set_bg == moved.bg || t.width != cols)) continue;
                move_plan q = p;
                q.move[q.n++] = {m, k, set_bg};
                tried = t;
                size_t n = update(tried, s, q, bl, true, out);
                if (n < best) best = n, chosen = q;
            }
        if (chosen.n == p.n) break; // moving does not pay
        p = chosen;
        moved = t;
        encoder e{moved, screen_grid(moved, s), {out}, s.y - 1};
        e.start(p);
    }
    return update(t, s, p, bl, false, out);
}
