#include "console/plain/plain_display.h"

#include "console/input/line_input.h"
#include "console/system/io.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

// Where the screens go and those not sent yet, and the screen last made.
struct plain_output {
    int fd = 1;
    void (*sink)(const char *, size_t) = nullptr; // instead of fd, when set
    char pending[1 << 16];                        // screens waiting to be written
    size_t pending_size = 0;

    // A new screen is made from the last one: the rows that have not changed,
    // or have moved up together, as in a scroll, are copied from its text in
    // runs, and only the others are made from the cells. The last screen's
    // text is where it was made, in pending, until pending is sent; then it
    // is kept here.
    const char *last = nullptr; // the last screen's text; nullptr before the first
    bool last_in_pending = false;
    std::uint64_t last_made = 0; // the last row version given when it was made
    int line_start[rows + 1];    // where each of its rows' lines starts; [rows]: the form feed
    char kept[plain_screen_max];
    presented_rows presented;
    bool failed = false; // the program has reported a failure of its own
};
plain_output plain;

// Writes p[0 .. n) to the output; a write error ends the program.
void write_out(const char *p, size_t n) {
    write_result r = write_all(plain.fd, p, n);
    if (r.end == write_end::all_written) return;
    // A reader that closed the pipe has had all it wanted: end quietly.
    if (r.error == EPIPE) _exit(plain.failed ? 1 : 0);
    report_write_error(r.error);
    _exit(1);
}

// The screen as text at o, made from the last screen; o must not overlap the
// last screen's text. Returns its length.
int make_screen(char *o) {
    if (!plain.last) { // before the first screen: every row an empty line
        memset(plain.kept, '\n', rows);
        for (int y = 0; y <= rows; y++) plain.line_start[y] = y;
        plain.last = plain.kept;
    }
    const std::uint64_t *was = plain.presented.version, *now = scr.row_version;
    // line_start is made new in place: the new start of row y is written
    // once the old one is no longer needed, which is the case from row y on.
    int *start = plain.line_start;
    int at = 0; // where the next row's line goes in o
    for (int y = 0; y < rows;) {
        // The rows from y up to k that are unchanged, or that have all moved
        // up by the same d rows (one a scroll), come from the last screen's
        // text in one copy. A blank row is an empty line; a row of a version
        // given after the last screen was made cannot be on it.
        int d = 0;
        if (was[y] != now[y]) {
            d = 1;
            if (now[y] & blank_row_version || now[y] > plain.last_made)
                d = rows - y;
            else
                while (y + d < rows && was[y + d] != now[y]) d++;
        }
        if (y + d == rows) { // made from its cells
            int n = now[y] & blank_row_version ? 0 : row_text(y + 1, o + at);
            start[y] = at;
            o[at + n] = '\n';
            at += n + 1;
            y++;
            continue;
        }
        int from = start[y + d], shift = at - from, k = y + 1;
        if (d == 0) {
            while (k < rows && was[k] == now[k]) k++;
            if (shift != 0)
                for (int j = y; j < k; j++) start[j] += shift;
        } else {
            while (k + d < rows && was[k + d] == now[k]) k++;
            for (int j = y; j < k; j++) start[j] = start[j + d] + shift;
        }
        int to = start[k + d];
        memcpy(o + at, plain.last + from, size_t(to - from));
        at += to - from;
        y = k;
    }
    start[rows] = at;
    o[at] = '\f';
    o[at + 1] = '\n';
    for (int y = 0; y < rows; y++) plain.presented.mark(scr, y);
    plain.last_made = last_row_version;
    plain.last = o;
    plain.last_in_pending = false;
    return at + 2;
}

int plain_key(const key_wait &) {
    if (sizeof plain.pending - plain.pending_size < size_t(plain_screen_max)) plain_flush();
    plain.pending_size += size_t(make_screen(plain.pending + plain.pending_size));
    plain.last_in_pending = true;
    return ' ';
}

// The screens are the screen alone: no panel beside or below them.
bool no_panel_room() { return false; }

// Text has no bell.
void no_bell() {}

} // namespace

const display plain_display = {plain_key,     file_line, plain_flush,
                               no_panel_room, no_bell,   no_panel_room};

void plain_to_fd(int fd) {
    plain.fd = fd, plain.sink = nullptr;
    // A reader that closes the pipe early ends the program quietly, through
    // the EPIPE of the write rather than the signal.
    signal(SIGPIPE, SIG_IGN);
}

void plain_to_sink(void (*sink)(const char *, size_t)) {
    plain.sink = sink;
}

int plain_screen_text(char *o) {
    int n = make_screen(o);
    // The caller may write over o: the next screen is made from a copy.
    memcpy(plain.kept, o, size_t(n));
    plain.last = plain.kept;
    return n;
}

void plain_note_failure() { plain.failed = true; }

void plain_flush() {
    if (plain.pending_size == 0) return;
    if (plain.sink)
        plain.sink(plain.pending, plain.pending_size);
    else
        write_out(plain.pending, plain.pending_size);
    // The next screen is made from the last one, which pending held.
    if (plain.last_in_pending) {
        memcpy(plain.kept, plain.last, size_t(plain.line_start[rows]));
        plain.last = plain.kept, plain.last_in_pending = false;
    }
    plain.pending_size = 0;
}
