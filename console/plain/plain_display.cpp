#include "console/plain/plain_display.h"

#include "console/input/line_input.h"
#include "console/system/io.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

int out_fd = 1;
void (*out_sink)(const char *, size_t) = nullptr;
char pending[1 << 16]; // screens waiting to be written
size_t pending_size = 0;

// Writes p[0 .. n) to the output; a write error ends the program.
void write_out(const char *p, size_t n) {
    write_result r = write_all(out_fd, p, n);
    if (r.end == write_end::all_written) return;
    // A reader that closed the pipe has had all it wanted: end quietly.
    if (r.error == EPIPE) _exit(0);
    report_write_error(r.error);
    _exit(1);
}

int plain_key() {
    if (sizeof pending - pending_size < size_t(plain_screen_max)) plain_flush();
    pending_size += size_t(plain_screen_text(pending + pending_size));
    return ' ';
}

} // namespace

const display plain_display = {plain_key, file_line, plain_flush};

void plain_to_fd(int fd) {
    out_fd = fd, out_sink = nullptr;
    // A reader that closes the pipe early ends the program quietly, through
    // the EPIPE of the write rather than the signal.
    signal(SIGPIPE, SIG_IGN);
    before_blocking_read = plain_flush;
}

void plain_to_sink(void (*sink)(const char *, size_t)) {
    out_sink = sink;
    before_blocking_read = plain_flush;
}

int plain_screen_text(char *o) {
    // The screen's text is kept whole, and a row's text is made again only
    // when the row has changed; a row that moved up one, as in a scroll,
    // takes the text of the row below.
    static char text[plain_screen_max];
    static int line_start[rows + 1]; // where each row's line starts; [rows]: the form feed
    static presented_rows presented;
    static bool made = false;
    if (!made) {
        for (int y = 0; y <= rows; y++) line_start[y] = y; // every row an empty line
        memset(text, '\n', rows);
        made = true;
    }
    for (int y = 0; y < rows; y++) {
        if (!presented.changed(scr, y)) continue;
        char row[cols + 1];
        int n;
        if (y + 1 < rows && presented.version[y + 1] == scr.row_version[y]) {
            n = line_start[y + 2] - line_start[y + 1] - 1;
            memcpy(row, text + line_start[y + 1], size_t(n));
        } else if (scr.row_version[y] & blank_row_version) {
            n = 0;
        } else {
            n = row_text(y + 1, row);
        }
        row[n] = '\n';
        int was = line_start[y + 1] - line_start[y], d = n + 1 - was;
        if (d != 0) {
            memmove(text + line_start[y + 1] + d, text + line_start[y + 1],
                    size_t(line_start[rows] - line_start[y + 1]));
            for (int k = y + 1; k <= rows; k++) line_start[k] += d;
        }
        memcpy(text + line_start[y], row, size_t(n + 1));
        presented.mark(scr, y);
    }
    int n = line_start[rows];
    memcpy(o, text, size_t(n));
    o[n] = '\f';
    o[n + 1] = '\n';
    return n + 2;
}

void plain_flush() {
    if (pending_size == 0) return;
    if (out_sink)
        out_sink(pending, pending_size);
    else
        write_out(pending, pending_size);
    pending_size = 0;
}
