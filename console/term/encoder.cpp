#include "console/term/encoder.h"

#include "console/term/row_moves.h"

#include <climits>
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

// Where relative motions stop: a line feed on row lf, the bottom of the
// scroll region, scrolls the region; CUF stops at column cuf, the right
// margin, from a column left of it.
struct motion_stops {
    int lf, cuf;
};

// The shortest way to move the cursor from (tx, ty) to (x, y), 0-based, into
// best; either coordinate of the start may be -1 (unknown). Line feeds and
// CUF never take the cursor past where they stop.
void motion(int tx, int ty, int x, int y, motion_stops stop, char *best) {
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
        if (tx >= 0 && x > tx && !(tx <= stop.cuf && x > stop.cuf)) {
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
    if (ty >= 0 && y > ty && y - ty <= 8 && !(ty <= stop.lf && y > stop.lf)) {
        if (tx == x) memset(cand, '\n', y - ty), cand[y - ty] = 0, offer();
        if (x == 0) cand[0] = '\r', memset(cand + 1, '\n', y - ty), cand[y - ty + 1] = 0, offer();
    }
    if (tx == x && ty >= 0 && y != ty) {
        snprintf(cand, sizeof cand, "\x1b[%dd", y + 1);
        offer();
    }
}

// How a block of rows moves on the terminal. The scroll region a move sets
// stays set after it, for the moves of the updates to come.
enum class move_kind {
    region_scroll,       // SU or SD in a scroll region around the block
    line_feeds,          // line feeds on the bottom row of a scroll region around the
                         // block, each row that comes in drawn before the next one
    delete_insert_lines, // DL where rows leave the block, IL where blank rows
                         // come in, in a scroll region that holds the block
};

// One move of an update: the rows, how, and the background to set before it
// for the rows that come in (-1 leaves the colours as they are); with
// margins, the left and right margins are first made the screen's columns,
// so that rows move inside the screen alone.
struct planned_move {
    row_move rows;
    move_kind kind;
    int bg;
    bool margins;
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
    int stride;       // cells from one row to the next in both arrays
    int width;        // the columns used
    int left, top;    // 0-based terminal position of cell (0, 0)
    int right_edge;   // the terminal's width
    bool erase_below; // the grid is the screen on a terminal that holds
                      // nothing else: erasing to its end touches no other cell

    const cell &w(int x, int y) const { return want[y * stride + x]; }
    cell &k(int x, int y) const { return known[y * stride + x]; }
};

// The screen's cells as a grid at the terminal's top-left corner.
grid screen_grid(term_state &t, const screen &s) {
    bool alone = t.lines == t.height && t.width == cols;
    return {&s.c[0][0], &t.c[0][0], cols, cols, 0, 0, t.width, alone};
}

struct encoder {
    term_state &t; // its x and y are the terminal's cursor, in terminal columns and rows
    const screen &s;
    grid g; // what draw, row and moveto work on
    byte_sink o;
    int final_row;                     // the terminal row where the cursor is left, 0-based
    bool off_row = false;              // the cursor has been taken to another row
    bool across[move_plan::most] = {}; // each move made moved the terminal's whole width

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

    // Where line feeds and CUF stop: at the scroll region's bottom, and at
    // the screen's last column when the margins are the screen's columns.
    motion_stops stops() const {
        return {t.region_bottom < 0 ? INT_MAX : t.region_bottom,
                t.margins_set == 1 ? cols - 1 : INT_MAX};
    }

    // The terminal column where writing wraps, for the cursor in column tx:
    // the right margin, or the terminal's last column.
    int wrap_column(int tx) const {
        return t.margins_set == 1 && tx < cols ? cols - 1 : g.right_edge - 1;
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
        // In the grid's last column, or where writing wraps, the terminal
        // may hold the cursor there with a wrap pending; its column is then
        // best treated as unknown.
        int tx = g.left + x;
        t.x = x + 1 < g.width && tx < wrap_column(tx) ? tx + 1 : -1;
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
        if (t.y == ty && t.x >= g.left && tx > t.x && tx - t.x <= 3 && tx <= wrap_column(t.x)) {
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
        motion(t.x, t.y, tx, ty, stops(), m);
        o.put(m);
        t.x = tx, t.y = ty;
    }

    // Puts the cursor on row y, in whichever column costs least to reach:
    // what follows acts on the whole row. With in_screen, the column is
    // known and one of the screen's, where line feeds and the moves of rows
    // act when the margins are set.
    void goto_row(int y, bool in_screen) {
        if (y != final_row) off_row = true;
        bool column_fits = !in_screen || (t.x >= 0 && t.x < cols);
        if (t.y == y && column_fits) return;
        char to_first[32], straight[32];
        motion(t.x, t.y, 0, y, stops(), to_first);
        if (t.x > 0 && column_fits) {
            motion(t.x, t.y, t.x, y, stops(), straight);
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

    // Setting the scroll region or the margins puts the cursor home.
    void homed() {
        t.x = t.y = 0;
        if (final_row != 0) off_row = true;
    }

    void whole_region() {
        o.put("\x1b[r");
        t.region_top = 0, t.region_bottom = -1;
        homed();
    }

    // Makes rows top..bottom the scroll region, unless they are already.
    void set_region(int top, int bottom) {
        if (t.region_top == top && t.region_bottom == bottom) return;
        o.p += snprintf(o.p, 16, "\x1b[%d;%dr", top + 1, bottom + 1);
        t.region_top = top, t.region_bottom = bottom;
        homed();
    }

    // The scroll region holds rows top..bottom.
    bool region_holds(int top, int bottom) const {
        return t.region_top <= top && (t.region_bottom < 0 || bottom <= t.region_bottom);
    }

    // Draws model row r on terminal row ty, which shows what t says.
    void draw_row_at(int r, int ty) {
        grid screen_rows = g;
        g = {&s.c[r][0], &t.c[ty][0], cols, cols, 0, ty, t.width, false};
        row(0);
        g = screen_rows;
        t.drawn.version[ty] = s.row_version[r];
    }

    // Moves the rows on the terminal as pm says, and t with them; move k of
    // the update.
    void move_rows(const planned_move &pm, int k) {
        const row_move &m = pm.rows;
        int n = m.by > 0 ? m.by : -m.by;
        if (pm.margins && t.margins_set != 1) {
            o.p += snprintf(o.p, 24, "\x1b[?69h\x1b[1;%ds", cols);
            t.margins_set = 1;
            homed();
        }
        across[k] = t.width != cols && t.margins_set != 1;
        // Rows that move across the terminal's whole width must come in in
        // its own colours, as the cells past the screen are.
        auto incoming_colours = [&](int bg) {
            if (across[k]) {
                if (t.colour) o.put("\x1b[m");
                t.fg = t.bg = -1;
            } else if (bg >= 0) {
                colours(-1, bg);
            }
        };
        switch (pm.kind) {
        case move_kind::region_scroll:
            incoming_colours(pm.bg);
            set_region(m.top, m.bottom);
            counted(n, m.by > 0 ? 'S' : 'T');
            shift_rows(t, m, t.fg, t.bg);
            break;
        case move_kind::delete_insert_lines: {
            // Deleting first takes rows from below the block up to the
            // region's last row, and inserting pushes them back: the rows
            // below the block end where they were.
            incoming_colours(pm.bg);
            if (!region_holds(m.top, m.bottom)) whole_region();
            bool in_screen = t.margins_set == 1;
            goto_row(m.by > 0 ? m.top : m.bottom - n + 1, in_screen);
            counted(n, 'M');
            t.x = -1; // some terminals put the cursor in the first column
            goto_row(m.by > 0 ? m.bottom - n + 1 : m.top, in_screen);
            counted(n, 'L');
            t.x = -1;
            shift_rows(t, m, t.fg, t.bg);
            break;
        }
        case move_kind::line_feeds:
            set_region(m.top, m.bottom);
            for (int i = 0; i < n; i++) {
                int r = m.bottom - n + 1 + i; // the model row that comes in
                incoming_colours(i == 0 ? pm.bg : pm.bg >= 0 ? s.c[r][0].bg : -1);
                // A known column on the screen: no wrap is pending, which
                // some terminals would take at the next character.
                goto_row(m.bottom, true);
                o.put('\n');
                shift_rows(t, {m.top, m.bottom, 1}, t.fg, t.bg);
                draw_row_at(r, m.bottom);
            }
            break;
        }
    }

    // What every update does before it draws: a known scroll region and
    // margins, then the moves of p.
    void start(const move_plan &p) {
        if (t.margins && t.margins_set < 0) {
            o.put("\x1b[?69l"); // no margins, which also makes them the whole width
            t.margins_set = 0;
        }
        // A region left by another program would scroll at any line feed
        // inside it.
        if (t.region_top < 0) whole_region();
        for (int i = 0; i < p.n; i++) move_rows(p.move[i], i);
    }

    // Model rows below y are blank on background bg, to the screen's end.
    bool blank_below(int y, int bg) const {
        for (int r = y + 1; r < t.height; r++) {
            std::uint64_t v = s.row_version[r];
            if ((v & blank_row_version) && int(v & 0xff) == bg) continue;
            for (const cell &c : s.c[r])
                if (glyph(c.ch) != ' ' || c.bg != bg) return false;
        }
        return true;
    }

    // Draws the changed cells of the grid's row y.
    void row(int y) {
        for (int x = 0; x < g.width; x++) {
            const cell &m = g.w(x, y);
            if (look_alike(g.k(x, y), m)) continue;
            if (glyph(m.ch) == ' ') {
                // A run of blanks on one background: erase it when that is
                // cheaper than writing it. Erasing to the end of the line
                // is only for a run that ends at the terminal's edge, and
                // to the end of the terminal only when all after it is blank.
                int e = x;
                while (e < g.width && glyph(g.w(e, y).ch) == ' ' && g.w(e, y).bg == m.bg) e++;
                char er[16];
                bool to_edge = e == g.width && g.left + e == g.right_edge;
                if (to_edge && g.erase_below && blank_below(g.top + y, m.bg)) {
                    moveto(x, y);
                    colours(-1, m.bg);
                    o.put("\x1b[J");
                    for (int k = x; k < e; k++) g.k(k, y) = g.w(k, y);
                    for (int r = y + 1; r < t.height; r++)
                        for (int k = 0; k < g.width; k++) g.k(k, r) = g.w(k, r);
                    return;
                }
                if (to_edge)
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
    encoder e{t, s, screen_grid(t, s), {out + hide_size}, s.y - 1};
    e.start(p);
    for (int y = 0; y < t.height; y++) {
        if (!t.drawn.changed(s, y)) continue;
        e.row(y);
        t.drawn.mark(s, y);
    }
    // Rows moved across the terminal's whole width move the blocks too.
    bool moved_blocks = false;
    for (int k = 0; k < p.n; k++) moved_blocks |= e.across[k];
    for (int i = 0; i < blocks.n && i < max_blocks; i++) {
        term_block &b = *blocks.b[i];
        if (b.drawn_version == b.version && !moved_blocks) continue;
        cell(*known)[block_cols] = b.known;
        if (tried) {
            memcpy(scratch[i].c, b.known, sizeof b.known);
            known = scratch[i].c;
        }
        for (int k = 0; k < p.n; k++)
            if (e.across[k]) shift_block(b, known, p.move[k].rows);
        e.g = {&b.want[0][0], &known[0][0], block_cols, b.width, b.left, b.top, t.width, false};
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

// The copies of the terminal's state that render tries its updates on,
// each the size of the screen: off the stack, which crash handlers and
// small stack limits leave short, and at namespace scope, so that no guard
// of a local static is needed.
struct {
    term_state moved, drawn_only, tried;
} render_copies;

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
    t.region_top = t.region_bottom = -1;
    t.margins_set = -1;
}

size_t clear_terminal(term_state &t, char *out) {
    // Resetting the margins and the region puts the cursor home.
    const char *clear = t.margins ? "\x1b[0m\x1b[?69l\x1b[r\x1b[2J" : "\x1b[0m\x1b[r\x1b[2J";
    size_t n = strlen(clear);
    memcpy(out, clear, n);
    forget_terminal(t);
    t.x = t.y = 0;
    t.region_top = 0, t.region_bottom = -1;
    t.margins_set = 0;
    return n;
}

void forget_block(term_block &b) {
    for (auto &r : b.known)
        for (auto &c : r) c = {0, 0, 255};
    b.drawn_version = 0;
}

size_t render(term_state &t, const screen &s, term_block *const *blocks, int count, char *out) {
    block_list bl = {blocks, count};
    // Each try encodes a whole update into out; the last one made is the
    // one kept. The blocks count in each try, as rows moved across the
    // whole width take their cells along.
    move_plan p;
    term_state &moved = render_copies.moved, &drawn_only = render_copies.drawn_only,
               &tried = render_copies.tried;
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
        // Margins are worth trying where the rows would otherwise move
        // across the terminal's whole width.
        bool may_set_margins = t.margins && t.width != cols && moved.margins_set != 1;
        for (move_kind k :
             {move_kind::line_feeds, move_kind::region_scroll, move_kind::delete_insert_lines})
            for (bool margins : {false, true})
                for (int set_bg : {-1, bg}) {
                    // A scroll region holds two rows at least: a terminal
                    // ignores one of a single row and would scroll the whole
                    // terminal. Line feeds only scroll upwards.
                    if (k != move_kind::delete_insert_lines && m.top == m.bottom) continue;
                    if (k == move_kind::line_feeds && m.by < 0) continue;
                    if (margins && !may_set_margins) continue;
                    bool across = t.width != cols && !margins && moved.margins_set != 1;
                    if (set_bg >= 0 && (set_bg == moved.bg || across)) continue;
                    move_plan q = p;
                    q.move[q.n++] = {m, k, set_bg, margins};
                    tried = t;
                    size_t n = update(tried, s, q, bl, true, out);
                    if (n < best) best = n, chosen = q;
                }
        if (chosen.n == p.n) break; // moving does not pay
        p = chosen;
        moved = t;
        encoder e{moved, s, screen_grid(moved, s), {out}, s.y - 1};
        e.start(p);
    }
    return update(t, s, p, bl, false, out);
}
