#include "console/web/web_display.h"

#include "console/editor/line_editor.h"
#include "console/input/line_input.h"
#include "console/model/panel.h"
#include "console/model/screen.h"
#include "console/web/web_page.h"

#include <cstring>
#include <iterator>

namespace {

// What the page has been handed, and where lines come from.
struct web_state {
    presented_rows presented;          // the rows the page has been handed
    std::uint64_t presented_panel = 0; // the version of the panel the page has been handed
    panel_text shown_panel;            // that panel, its text as displays show it
    bool typed = true;                 // lines are typed on the page, not read from a file
    bool ended = false;                // the page has been told that input has ended
    bool bell_rung = false;            // the bell is to ring with the next wait
    // Keys the page had ready, taken in one call: a long paste, or the keys
    // Back replays, cost a call for each batch rather than a wait for each key.
    int ready[4096];
    int ready_at = 0, ready_count = 0; // the next of them to use; how many there are
};

web_state web;

// Turns the text s into what displays show, byte by byte, up to its NUL.
void show_text(char *s) {
    for (; *s; s++) *s = glyph((unsigned char)*s);
}

// Hands the page the panel when it has changed since the last time, its text
// as displays show it. A panel never filled is never handed over.
void present_panel() {
    if (panel.version == web.presented_panel) return;
    panel_text &shown = web.shown_panel;
    shown = panel;
    for (auto &line : shown.table) show_text(line);
    for (auto &line : shown.keys) show_text(line);
    show_text(shown.input_title);
    show_text(shown.input);
    show_text(shown.step_title);
    show_text(shown.step);
    page_panel(shown);
    web.presented_panel = panel.version;
}

// Hands the page every row that changed since the last time, the panel when
// it changed, and the cursor.
void present() {
    for (int y = 0; y < rows; y++) {
        if (!web.presented.changed(scr, y)) continue;
        char text[cols];
        row_text(y + 1, text);
        page_row(y, scr.c[y], text);
        web.presented.mark(scr, y);
    }
    present_panel();
    page_cursor(scr.x, scr.y);
    if (web.bell_rung) page_bell();
    web.bell_rung = false;
}

// The key a code of the page stands for.
int key_of_page_code(int k) {
    switch (k) {
    case page_key_up: return key_up;
    case page_key_down: return key_down;
    case page_key_right: return key_right;
    case page_key_left: return key_left;
    default: return k < 0 ? key_sequence : k;
    }
}

// The next key: one the page had ready, else one it waits for with the
// screen brought up to date. A line takes as many as the page has up to its
// end; a key wait takes one, so that none is left over when a line begins.
int wait_for(page_wait_kind kind) {
    if (web.ready_at == web.ready_count) {
        web.ready_at = 0;
        int max = kind == page_wait_line ? int(std::size(web.ready)) : 1;
        web.ready_count = page_keys_ready(web.ready, max);
        if (web.ready_count == 0) {
            present();
            web.ready[0] = page_key(kind);
            web.ready_count = 1;
        }
    }
    return key_of_page_code(web.ready[web.ready_at++]);
}

// A key wait here always waits for the page, whatever its limit: a program
// in a page has no command line to ask for a play, and the page's Play is
// what goes on by itself there.
int web_key(const key_wait &) { return wait_for(page_wait_key); }

int typed_key() { return wait_for(page_wait_line); }

// The bell rings with the next wait: once for all the bytes taken before it.
void ring_bell() { web.bell_rung = true; }

void web_close() {
    if (web.ended) return;
    web.ended = true;
    present();
    page_end();
}

// Tells the page of the line s just typed, as a file would hold it: the
// bytes kept, and when more were typed than kept, one byte for them, white
// space or not as they were. What becomes of a line depends on no more of
// the bytes past the kept ones than that: whether there are any, and
// whether one of them is not white space.
void tell_typed(const char *s, const line_info &info) {
    char line[1024]; // lines are read into niz, far shorter
    size_t k = strnlen(s, sizeof line - 1);
    memcpy(line, s, k);
    if (info.len > long(k)) line[k++] = info.tail ? 'x' : ' ';
    page_line_read(line, k);
}

char *web_line(char *s, int n, line_info *info) {
    page_line_begins();
    if (!web.typed) return file_line(s, n, info);
    char *line = edit_line(s, n, info, typed_key, ring_bell);
    if (line) tell_typed(line, *info);
    return line;
}

// The page always shows the panel, beside the screen or below it.
bool page_panel_room() { return true; }

} // namespace

// The page shows the panel beside the screen, but the screen itself is
// where it shows an evaluation.
bool page_panel_beside() { return false; }

const display web_display = {web_key,         web_line,  web_close,
                             page_panel_room, ring_bell, page_panel_beside};

void web_open() {
    size_t size = 0;
    const unsigned char *lines = page_lines(&size);
    web.typed = lines == nullptr;
    if (lines) read_from_memory(lines, size);
}
