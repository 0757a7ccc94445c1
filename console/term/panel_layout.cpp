#include "console/term/panel_layout.h"

#include <cstdio>
#include <cstring>

namespace {

// Blanks the first width cells of row y of b in the panel's colours.
void blank_row(term_block &b, int y) {
    for (int x = 0; x < b.width; x++) b.want[y][x] = {' ', panel_text_colour, panel_background};
}

// Writes the n bytes of s at column x of row y in colour fg, cut at the
// block's width.
void put(term_block &b, int x, int y, const char *s, int n, int fg, int bg = panel_background) {
    for (int i = 0; i < n && x + i < b.width; i++)
        b.want[y][x + i] = {(unsigned char)s[i], (unsigned char)fg, (unsigned char)bg};
}

void put_line(term_block &b, int y, const char *s, int fg) {
    if (y < b.height) put(b, 0, y, s, int(strlen(s)), fg);
}

// The input line: the part of p.input that fits the width, the marked
// characters on the mark's colours and a caret under each.
void put_input(const panel_text &p, term_block &b, int y) {
    if (y + 1 >= b.height) return;
    int len = int(strlen(p.input)), w = b.width, start = 0;
    int mark_end = p.mark_at + (p.mark_width > 0 ? p.mark_width - 1 : 0);
    if (len > w && w > 12) {
        // Move in steps of nearly a width, so that the line stays put for
        // most key presses, keeping the mark clear of the "..." at either
        // cut end.
        int jump = w - 6;
        while (mark_end >= start + w - 3 && start + w < len) start += jump;
        if (start > len - w) start = len - w;
    }
    put(b, 0, y, p.input + start, len - start, panel_text_colour);
    if (start > 0) put(b, 0, y, "...", 3, panel_text_colour);
    if (start + w < len) put(b, w - 3, y, "...", 3, panel_text_colour);
    for (int i = p.mark_at; i < p.mark_at + p.mark_width && i < len; i++) {
        int x = i - start;
        if (x < 0 || x >= w) continue;
        put(b, x, y, p.input + i, 1, panel_title_colour, panel_mark_background);
        put(b, x, y + 1, "^", 1, panel_title_colour);
    }
}

// One line of wrapped text: the bytes s[at, at + len).
struct text_line {
    int at, len;
};

// Wraps s at blanks into lines of at most width bytes, the first of at
// most first_width where that is given; a word longer than the width is
// cut. Keeps the first max lines in lines; returns how many lines the whole
// of s takes.
int wrap(const char *s, int width, text_line *lines, int max, int first_width = 0) {
    int count = 0;
    const int last_width = width;
    for (int at = 0; s[at];) {
        width = count == 0 && first_width > 0 ? first_width : last_width;
        while (s[at] == ' ') at++;
        if (!s[at]) break;
        int n = int(strlen(s + at));
        if (n > width) {
            n = width;
            while (n > 0 && s[at + n] != ' ') n--;
            if (n == 0) n = width;
        }
        int len = n;
        while (len > 0 && s[at + len - 1] == ' ') len--;
        if (count < max) lines[count] = {at, len};
        count++;
        at += n;
    }
    return count;
}

// The text the step shows on at most max rows of the width: its sentences
// when they fit, else its shorter sentence for two rows where that fits,
// else its few words, which fit one row of 80 columns. Fills lines and
// *count, at most max of them.
const char *step_text(const panel_text &p, int width, text_line *lines, int max, int *count,
                      int first_width = 0) {
    const char *s = p.step;
    bool fits = wrap(s, width, lines, max, first_width) <= max;
    if (!fits && p.step_two_rows[0] && wrap(p.step_two_rows, width, lines, max, first_width) <= max)
        s = p.step_two_rows;
    else if (!fits && p.step_brief[0])
        s = p.step_brief;
    int n = wrap(s, width, lines, max, first_width);
    *count = n < max ? n : max;
    return s;
}

// The sentences wrapped at blanks into rows of the block's width, from row
// y, at most rows of them.
void put_wrapped(term_block &b, int y, int rows_left, const char *s) {
    text_line lines[block_rows];
    int n = wrap(s, b.width, lines, block_rows);
    for (int i = 0; i < n && i < rows_left && y + i < b.height; i++)
        put(b, 0, y + i, s + lines[i].at, lines[i].len, panel_text_colour);
}

// The value stack of an evaluation in the rows of the table: its title,
// then its entries from the bottom, each wrapped at the width, the top one
// in the title's colour. Where they do not all fit, the top ones are kept
// and the title counts those left out below them.
void put_values(const panel_text &p, term_block &b) {
    int room = p.table_rows - 1, first = p.value_count;
    while (first > 0) {
        int need = wrap(p.values[first - 1], b.width, nullptr, 0);
        if (need > room) break;
        room -= need, first--;
    }
    int below = p.values_below + first;
    char title[panel_line_max + 32];
    if (below > 0)
        snprintf(title, sizeof title, "%s (%d more below)", p.values_title, below);
    else
        snprintf(title, sizeof title, "%s", p.values_title);
    put_line(b, 0, title, panel_title_colour);
    int y = 1;
    for (int i = first; i < p.value_count; i++) {
        text_line lines[block_rows];
        int n = wrap(p.values[i], b.width, lines, block_rows);
        int fg = i == p.value_count - 1 ? panel_title_colour : panel_text_colour;
        for (int k = 0; k < n && y < p.table_rows; k++, y++)
            put(b, 0, y, p.values[i] + lines[k].at, lines[k].len, fg);
    }
}

// What the screen shows with the panel on it, and the versions of the rows
// it changed, each kept for as long as the row and the panel stay as they
// were.
struct overlay {
    screen s;
    struct kept {
        std::uint64_t under = 0, panel = 0, version = 0;
    } row[rows];
};
overlay on;

// Gives row y (0-based) of the overlay its version: the one it had, when
// neither the model's row nor the panel has changed since.
void overlay_version(const panel_text &p, const screen &s, int y) {
    overlay::kept &k = on.row[y];
    if (k.under != s.row_version[y] || k.panel != p.version || k.version == 0)
        k = {s.row_version[y], p.version, fresh_row_version()};
    on.s.row_version[y] = k.version;
}

} // namespace

void lay_out_panel(const panel_text &p, term_block &b) {
    for (int y = 0; y < b.height; y++) blank_row(b, y);
    // From the top the table of priorities, or where the trace line cuts
    // the stack and the tape, the two of them whole in its place.
    if (p.values_title[0]) {
        put_values(p, b);
    } else if (p.tape[0]) {
        int y = 0;
        put_line(b, y++, "Stack", panel_title_colour);
        put_wrapped(b, y, 2, p.stack);
        y += wrap(p.stack, b.width, nullptr, 0) > 1 ? 2 : 1;
        put_line(b, y++, "Output tape", panel_title_colour);
        put_wrapped(b, y, p.table_rows - y, p.tape);
    } else {
        for (int i = 0; i < p.table_rows; i++) put_line(b, i, p.table[i], panel_text_colour);
    }
    int y = p.table_rows + 1;
    put_line(b, y++, p.input_title, panel_title_colour);
    put_input(p, b, y);
    y += 2;
    put_line(b, y++, p.step_title, panel_title_colour);
    // The keys at the foot, a blank row above them; the step between.
    int keys_at = b.height - p.key_rows, step_rows = keys_at - 1 - y;
    if (step_rows > 0) {
        text_line lines[block_rows];
        int n;
        const char *t = step_text(p, b.width, lines, step_rows, &n);
        for (int i = 0; i < n; i++)
            put(b, 0, y + i, t + lines[i].at, lines[i].len, panel_text_colour);
    }
    for (int i = 0; i < p.key_rows; i++)
        put_line(b, keys_at + i, p.keys[i], i == 0 ? panel_title_colour : panel_text_colour);
    b.version++;
}

void lay_out_step_rows(const panel_text &p, term_block &b) {
    for (int y = 0; y < b.height; y++) blank_row(b, y);
    text_line lines[block_rows];
    int n;
    const char *s = step_text(p, b.width, lines, b.height, &n);
    for (int i = 0; i < n; i++) put(b, 0, i, s + lines[i].at, lines[i].len, panel_text_colour);
    b.version++;
}

namespace {

// Puts note right-aligned on row y (0-based) of the overlay in colour fg,
// when the row has room for it after its text and a blank; false when not.
bool put_note(const panel_text &p, const screen &s, int y, const char *note, int fg) {
    int len = int(strlen(note)), used = cols;
    while (used > 0 && on.s.c[y][used - 1].ch == ' ') used--;
    if (len == 0 || used + 1 + len > cols) return false;
    for (int i = 0; i < len; i++) {
        cell &c = on.s.c[y][cols - len + i];
        c = {(unsigned char)note[i], (unsigned char)fg, c.bg};
    }
    overlay_version(p, s, y);
    return true;
}

// Marks the characters of the squeezed line on row 4 that p names, and
// with caret, puts a caret under each on row 6.
void put_row4_mark(const panel_text &p, const screen &s, bool caret) {
    constexpr int line = 3, caret_line = 5; // rows 4 and 6, 0-based
    for (int x = p.mark_column - 1; x < p.mark_column - 1 + p.mark_columns && x < cols; x++) {
        if (x < 0) continue;
        cell &c = on.s.c[line][x];
        c.fg = panel_title_colour, c.bg = panel_mark_background;
        if (caret) on.s.c[caret_line][x] = {'^', panel_title_colour, on.s.c[caret_line][x].bg};
    }
    overlay_version(p, s, line);
    if (caret) overlay_version(p, s, caret_line);
}

// Puts the n bytes of t at column x (0-based) of row y in colour fg, on
// the row's own background.
void put_over(const panel_text &p, const screen &s, int y, int x, const char *t, int n, int fg) {
    for (int i = 0; i < n && x + i < cols; i++) {
        cell &c = on.s.c[y][x + i];
        c = {(unsigned char)t[i], (unsigned char)fg, c.bg};
    }
    overlay_version(p, s, y);
}

// Row y (0-based) of s holds nothing but blanks.
bool blank_row_of(const screen &s, int y) {
    for (int x = 0; x < cols; x++)
        if (s.c[y][x].ch != ' ') return false;
    return true;
}

} // namespace

const screen &panel_on_screen(const panel_text &p, const screen &s, bool placed) {
    bool step = !placed && p.on_screen, note = !placed && p.summary_note[0];
    bool prompt = !placed && p.key_prompt[0];
    bool mark = p.mark_columns > 0 && (placed || !p.mark_needs_room);
    if (!step && !note && !prompt && !mark && !p.hint[0]) return s;
    on.s = s;
    // Beside or below the screen, the panel has its own caret.
    if (mark) put_row4_mark(p, s, p.caret_row6 && !placed);
    // The summary window's rows, which are blank while the trace runs and
    // after a refused line but for the key prompt at the end of row 25.
    constexpr int first = rows - 2;
    if (p.hint[0] && blank_row_of(s, rows - 1))
        put_over(p, s, rows - 1, 0, p.hint, int(strlen(p.hint)), hint_colour);
    if (step) {
        // Row 25 leaves the key prompt its place.
        text_line lines[2];
        int n, width = p.prompt_kept || prompt ? key_prompt_column - 2 : cols;
        const char *t = step_text(p, width, lines, 2, &n, cols);
        for (int r = 0; r < 2; r++) {
            cell *row = on.s.c[first + r];
            for (int x = 0; x < (r == 0 ? cols : width); x++)
                row[x] = {' ', summary_text_colour, panel_background};
            for (int x = 0; r < n && x < lines[r].len; x++)
                row[x].ch = (unsigned char)t[lines[r].at + x];
            overlay_version(p, s, first + r);
        }
    }
    // Beside the summary's first row, or else beside the result message of
    // row 5, whose row of the frame is as short as a message.
    if (note && !put_note(p, s, first, p.summary_note, summary_text_colour))
        put_note(p, s, 4, p.summary_note, panel_text_colour);
    // In the whole of the key prompt's place, which may hold "Any key".
    if (prompt) {
        char keys[cols - key_prompt_column + 2];
        snprintf(keys, sizeof keys, "%-*s", int(sizeof keys - 1), p.key_prompt);
        put_over(p, s, rows - 1, key_prompt_column - 1, keys, int(strlen(keys)),
                 summary_text_colour);
    }
    return on.s;
}
