#include "app/tree_screen.h"

#include "console/model/conio.h"
#include "engine/tree.h"

#include <cstdio>
#include <cstring>
#include <span>

namespace {

// The trace window: screen rows 7 to 23, and the columns a row of it takes,
// one short of the screen, since writing its last cell would scroll it.
constexpr int window_top = 7;
constexpr int window_rows = 17;
constexpr int row_width = cols - 1;

// The trace window's colours, and the note's.
constexpr int window_background = 4; // red
constexpr int window_text = 15;      // white
constexpr int note_text = 14;        // yellow

// One of the three notations, named, as it stands at the foot.
struct form {
    const char *name;
    const char *text;
};

// The rows a named form takes, its name and text going on over the next
// row where they do not fit one.
int form_rows(const form &f) {
    int len = int(strlen(f.name) + strlen(f.text));
    return len == 0 ? 0 : (len + row_width - 1) / row_width;
}

// Writes s from column 0 of window row y (from 0) on, going on at the start
// of the next row; returns the row after it.
int put_rows(const char *s, int y) {
    for (int len = int(strlen(s)); len > 0; y++) {
        gotoxy(1, y + 1);
        int k = len < row_width ? len : row_width;
        for (int i = 0; i < k; i++) putch((unsigned char)s[i]);
        s += k, len -= k;
    }
    return y;
}

// Writes rows first to first + n - 1 of the drawing (rows ended by '\n')
// on the window's rows from 0.
void put_drawing(const char *drawing, int first, int n) {
    int row = 0;
    for (const char *p = drawing; *p && row < first + n; row++) {
        const char *end = strchr(p, '\n');
        if (!end) end = p + strlen(p);
        if (row >= first) {
            gotoxy(1, row - first + 1);
            for (const char *q = p; q < end && q - p < row_width; q++) putch((unsigned char)*q);
        }
        p = *end ? end + 1 : end;
    }
}

} // namespace

tree_view show_tree(const screen &s, int root, const char *infix, int scroll, const char *note) {
    scr = s;
    char polish[tree_nodes_max + 1], postfix[tree_nodes_max + 1];
    tree_polish(root, polish, sizeof polish);
    tree_postfix(root, postfix, sizeof postfix);
    const form forms[] = {{"Infix, fully parenthesised: ", infix},
                          {"Polish notation:             ", polish},
                          {"Inverse Polish notation:     ", postfix}};
    int foot = 1; // the blank row above the forms
    for (const form &f : forms) foot += form_rows(f);
    if (*note) foot += int(strlen(note) + row_width - 1) / row_width;
    int room = window_rows - foot;

    // Top-down where it fits the room, else sideways, scrolled where even
    // that is too tall.
    tree_box box = tree_top_down_box(root);
    bool top_down = box.width <= row_width && box.height <= room;
    static char drawing[tree_drawing_max];
    if (top_down) {
        draw_tree_top_down(root, drawing, sizeof drawing);
    } else {
        box = tree_sideways_box(root, row_width);
        draw_tree_sideways(root, row_width, drawing, sizeof drawing);
    }
    tree_view v = {box.height, box.height > room ? box.height - room : 0};
    if (scroll > v.scroll_max) scroll = v.scroll_max;
    if (scroll < 0) scroll = 0;

    window(1, window_top - 1, cols, window_top - 1);
    textbackground(window_background);
    textcolor(window_text);
    clrscr();
    cprintf("Expression tree");
    char how[80] = "top-down";
    if (!top_down && v.scroll_max == 0) snprintf(how, sizeof how, "sideways");
    if (v.scroll_max > 0)
        snprintf(how, sizeof how, "sideways, rows %d-%d of %d: Up, Down", scroll + 1, scroll + room,
                 box.height);
    gotoxy(41, 1);
    cprintf("%s", how);

    window(1, window_top, cols, window_top + window_rows - 1);
    clrscr();
    put_drawing(drawing, scroll, room);
    int y = room + 1;
    char row[32 + 2 * tree_nodes_max];
    for (const form &f : forms) {
        snprintf(row, sizeof row, "%s%s", f.name, f.text);
        y = put_rows(row, y);
    }
    textcolor(note_text);
    put_rows(note, y);

    // The key prompt's window, colours and cursor, as the summary left them.
    scr.left = s.left, scr.top = s.top, scr.right = s.right, scr.bottom = s.bottom;
    scr.fg = s.fg, scr.bg = s.bg, scr.x = s.x, scr.y = s.y;
    return v;
}

void show_polish_question(const screen &s) {
    scr = s;
    // No key goes on here: the key prompt at column 72 of row 25 goes.
    for (cell &c : std::span(scr.c[rows - 1] + 71, size_t(cols - 71))) c.ch = ' ';
    new_row_version(rows);
    window(1, window_top - 1, cols, window_top - 1);
    textbackground(window_background);
    textcolor(window_text);
    clrscr();
    cprintf("Polish notation");
    window(1, window_top, cols, window_top + window_rows - 1);
    clrscr();
    put_rows("Type the expression in Polish notation: each operator before its two", 0);
    put_rows("operands, the left one first, with no parentheses; then press Enter.", 1);
    gotoxy(1, 4);
    cprintf("Polish notation: ");
}

void judge_polish(const char *typed, const char *polish, char *out, int n) {
    char said[tree_nodes_max + 1];
    int len = 0;
    for (const char *p = typed; *p && len < tree_nodes_max; p++)
        if (*p != ' ' && *p != '\t') said[len++] = *p;
    said[len] = 0;
    int i = 0;
    while (said[i] && said[i] == polish[i]) i++;
    int whole = int(strlen(polish));
    if (!said[i] && !polish[i])
        snprintf(out, size_t(n), "Your Polish notation %s is right.", said);
    else if (!said[i])
        snprintf(out, size_t(n), "Your Polish notation %s stops after %d symbols: symbol %d is %c.",
                 len ? said : "(none)", i, i + 1, polish[i]);
    else if (i == whole)
        snprintf(out, size_t(n),
                 "Your Polish notation %s goes on: symbol %d, %c, is one too many; %s has %d.",
                 said, i + 1, said[i], polish, whole);
    else
        snprintf(out, size_t(n),
                 "Your Polish notation %s: symbol %d, %c, is the first wrong one; it is %c.", said,
                 i + 1, said[i], polish[i]);
}
