#include "console/plain.h"

#include "console/lineio.h"
#include "console/screen.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

int outfd = 1;
void (*outsink)(const char *, size_t) = nullptr;
char out[1 << 16]; // screens waiting to be written
size_t used = 0;

void writeall(const char *p, size_t n) {
    while (n > 0) {
        ssize_t w = write(outfd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A reader that closed the pipe has had all it wanted: end quietly.
            if (w < 0 && errno == EPIPE) _exit(0);
            const char *why = w < 0 ? strerror(errno) : "nothing written";
            dprintf(2, "ipn: cannot write the output: %s\n", why);
            _exit(1);
        }
        p += w, n -= size_t(w);
    }
}

int plainkey() {
    if (sizeof out - used < size_t(plainmax)) plainflush();
    used += plaintext(out + used);
    return ' ';
}

} // namespace

const display plain = {plainkey, fileline, plainflush};

void plainfd(int fd) {
    outfd = fd, outsink = nullptr;
    // A reader that closes the pipe early ends the program quietly, through
    // the EPIPE of the write rather than the signal.
    signal(SIGPIPE, SIG_IGN);
    inwait = plainflush;
}

void plainsink(void (*sink)(const char *, size_t)) {
    outsink = sink;
    inwait = plainflush;
}

int plaintext(char *o) {
    // The screen's text is kept whole, and a row's text is made again only
    // when the row has changed; a row that moved up one, as in a scroll,
    // takes the text of the row below.
    static char text[plainmax];
    static int off[rows + 1]; // where each row's line starts in text; off[rows]: the form feed
    static unsigned long seen[rows]; // 0: no version; every row is made at first
    static bool made = false;
    if (!made) {
        for (int y = 0; y <= rows; y++) off[y] = y; // every row an empty line
        memset(text, '\n', rows);
        made = true;
    }
    for (int y = 0; y < rows; y++) {
        if (seen[y] == scr.gen[y]) continue;
        char row[cols + 1];
        int n;
        if (y + 1 < rows && seen[y + 1] == scr.gen[y]) {
            n = off[y + 2] - off[y + 1] - 1;
            memcpy(row, text + off[y + 1], size_t(n));
        } else if (scr.gen[y] & blankrowversion) {
            n = 0;
        } else {
            n = rowtext(y + 1, row);
        }
        row[n] = '\n';
        int was = off[y + 1] - off[y], d = n + 1 - was;
        if (d != 0) {
            memmove(text + off[y + 1] + d, text + off[y + 1], size_t(off[rows] - off[y + 1]));
            for (int k = y + 1; k <= rows; k++) off[k] += d;
        }
        memcpy(text + off[y], row, size_t(n + 1));
        seen[y] = scr.gen[y];
    }
    int n = off[rows];
    memcpy(o, text, size_t(n));
    o[n] = '\f';
    o[n + 1] = '\n';
    return n + 2;
}

void plainflush() {
    if (used == 0) return;
    if (outsink)
        outsink(out, used);
    else
        writeall(out, used);
    used = 0;
}
