#include "web_display.h"

#include "line_editor.h"
#include "line_input.h"
#include "screen.h"
#include "web_page.h"

namespace {

presented_rows presented; // what the page has been handed
bool typed = true;        // lines are typed on the page, not read from a file
bool ended = false;       // the page has been told that input has ended

// Hands the page every row that changed since the last time, and the cursor.
void present() {
    for (int y = 0; y < rows; y++) {
        if (!presented.changed(scr, y)) continue;
        char text[cols];
        row_text(y + 1, text);
        page_row(y, scr.c[y], text);
        presented.mark(scr, y);
    }
    page_cursor(scr.x, scr.y);
}

int wait_for(page_wait_kind kind) {
    present();
    int k = page_key(kind);
    return k == page_key_without_byte ? key_sequence : k;
}

// A key wait here always waits for the page: a program in a page has no
// command line to set key_wait_limit_ms, and the page's Play is what goes on
// by itself there.
int web_key() { return wait_for(page_wait_key); }

int typed_key() { return wait_for(page_wait_line); }

void web_close() {
    if (ended) return;
    ended = true;
    present();
    page_end();
}

char *web_line(char *s, int n, line_info *info) {
    page_line_begins();
    char *line = typed ? edit_line(s, n, info, typed_key, page_bell) : file_line(s, n, info);
    // The program ends when its input does; in the browser it returns from
    // main without running what was registered for exit, so the page is told
    // here that the screen is final.
    if (!line) web_close();
    return line;
}

} // namespace

const display web_display = {web_key, web_line, web_close};

void web_open() {
    size_t size = 0;
    const unsigned char *lines = page_lines(&size);
    typed = lines == nullptr;
    if (lines) read_from_memory(lines, size);
}
