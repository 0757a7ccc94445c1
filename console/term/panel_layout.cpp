#include "console/term/panel_layout.h"

#include <cstring>

namespace {

// The rows of each part: the input takes its title, its line and the
// caret's; the step its title and up to step_rows of sentences.
constexpr int step_rows = 6;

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

// The sentences wrapped at blanks into rows of the block's width, from row
// y, at most rows of them; a word longer than the width is cut.
void put_wrapped(term_block &b, int y, int rows_left, const char *s) {
    while (*s && rows_left > 0 && y < b.height) {
        while (*s == ' ') s++;
        int len = int(strlen(s)), n = len;
        if (n > b.width) {
            n = b.width;
            while (n > 0 && s[n] != ' ') n--;
            if (n == 0) n = b.width;
        }
        put(b, 0, y, s, n, panel_text_colour);
        s += n, y++, rows_left--;
    }
}

} // namespace

void lay_out_panel(const panel_text &p, term_block &b) {
    for (int y = 0; y < b.height; y++) blank_row(b, y);
    int y = 0;
    for (int i = 0; i < p.table_rows; i++) put_line(b, y++, p.table[i], panel_text_colour);
    y++;
    put_line(b, y++, p.input_title, panel_title_colour);
    put_input(p, b, y);
    y += 3;
    put_line(b, y++, p.step_title, panel_title_colour);
    put_wrapped(b, y, step_rows, p.step);
    y += step_rows + 1;
    for (int i = 0; i < p.key_rows; i++)
        put_line(b, y++, p.keys[i], i == 0 ? panel_title_colour : panel_text_colour);
    b.version++;
}

void lay_out_step_row(const panel_text &p, term_block &b) {
    blank_row(b, 0);
    put(b, 0, 0, p.step, int(strlen(p.step)), panel_text_colour);
    b.version++;
}
