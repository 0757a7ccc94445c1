#include "console/plain/plain_display.h"

#include "console/input/line_input.h"
#include "console/system/io.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Where the screens go and those not sent yet, and the text of the screen
// as last made.
struct plain_output {
    int fd = 1;
    void (*sink)(const char *, size_t) = nullptr; // instead of fd, when set
    char pending[1 << 16];                        // screens waiting to be written
    size_t pending_size = 0;

    // The screen's text is kept whole, and a row's text is made again only
    // when the row has changed.
    char text[plain_screen_max];
    int line_start[rows + 1]; // where each row's line starts; [rows]: the form feed
    presented_rows presented;
    bool made = false; // text and line_start hold a screen
};

plain_output plain;

// Writes p[0 .. n) to the output; a write error ends the program.
void write_out(const char *p, size_t n) {
    write_result r = write_all(plain.fd, p, n);
    if (r.end == write_end::all_written) return;
    // A reader that closed the pipe has had all it wanted: end quietly.
    if (r.error == EPIPE) _exit(0);
    report_write_error(r.error);
    _exit(1);
}

int plain_key() {
    if (sizeof plain.pending - plain.pending_size < size_t(plain_screen_max)) plain_flush();
    plain.pending_size += size_t(plain_screen_text(plain.pending + plain.pending_size));
    return ' ';
}

// The screens are the screen alone: no panel beside or below them.
bool no_panel_room() { return false; }

// Text has no bell.
void no_bell() {}

} // namespace

const display plain_display = {plain_key, file_line, plain_flush, no_panel_room, no_bell};

void plain_to_fd(int fd) {
    plain.fd = fd, plain.sink = nullptr;
    // A reader that closes the pipe early ends the program quietly, through
    // the EPIPE of the write rather than the signal.
    signal(SIGPIPE, SIG_IGN);
    before_blocking_read = plain_flush;
}

void plain_to_sink(void (*sink)(const char *, size_t)) {
    plain.sink = sink;
    before_blocking_read = plain_flush;
}

int plain_screen_text(char *o) {
    // A row that moved up one, as in a scroll, takes the text of the row
    // below.
    if (!plain.made) {
        for (int y = 0; y <= rows; y++) plain.line_start[y] = y; // every row an empty line
        memset(plain.text, '\n', rows);
        plain.made = true;
    }
    for (int y = 0; y < rows; y++) {
        if (!plain.presented.changed(scr, y)) continue;
        char row[cols + 1];
        int n;
        if (y + 1 < rows && plain.presented.version[y + 1] == scr.row_version[y]) {
            n = plain.line_start[y + 2] - plain.line_start[y + 1] - 1;
            memcpy(row, plain.text + plain.line_start[y + 1], size_t(n));
        } else if (scr.row_version[y] & blank_row_version) {
            n = 0;
        } else {
            n = row_text(y + 1, row);
        }
        row[n] = '\n';
        int was = plain.line_start[y + 1] - plain.line_start[y], d = n + 1 - was;
        if (d != 0) {
            memmove(plain.text + plain.line_start[y + 1] + d, plain.text + plain.line_start[y + 1],
                    size_t(plain.line_start[rows] - plain.line_start[y + 1]));
            for (int k = y + 1; k <= rows; k++) plain.line_start[k] += d;
        }
        memcpy(plain.text + plain.line_start[y], row, size_t(n + 1));
        plain.presented.mark(scr, y);
    }
    int n = plain.line_start[rows];
    memcpy(o, plain.text, size_t(n));
    o[n] = '\f';
    o[n + 1] = '\n';
    return n + 2;
}

void plain_flush() {
    if (plain.pending_size == 0) return;
    if (plain.sink)
        plain.sink(plain.pending, plain.pending_size);
    else
        write_out(plain.pending, plain.pending_size);
    plain.pending_size = 0;
}
