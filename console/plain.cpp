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
            if (errno == EPIPE) _exit(0);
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

char *plainline(char *s, int n, lineinfo *info) {
    char *r = rdline(s, n, info);
    if (r) echoline(r);
    return r;
}

} // namespace

const display plain = {plainkey, plainline, plainflush};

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
    // Each row's text is kept and made again only when the row has changed;
    // a row that moved up one, as in a scroll, is taken from the row below.
    static char line[rows][cols + 1];
    static int len[rows];
    static unsigned seen[rows];
    static bool made[rows];
    char *p = o;
    for (int y = 0; y < rows; y++) {
        if (made[y] && seen[y] == scr.gen[y]) {
        } else if (y + 1 < rows && made[y + 1] && seen[y + 1] == scr.gen[y]) {
            memcpy(line[y], line[y + 1], size_t(len[y + 1]));
            len[y] = len[y + 1];
        } else {
            int n = rowtext(y + 1, line[y]);
            line[y][n] = '\n';
            len[y] = n + 1;
        }
        seen[y] = scr.gen[y];
        made[y] = true;
        memcpy(p, line[y], size_t(len[y]));
        p += len[y];
    }
    *p++ = '\f';
    *p++ = '\n';
    return int(p - o);
}

void plainflush() {
    if (used == 0) return;
    if (outsink)
        outsink(out, used);
    else
        writeall(out, used);
    used = 0;
}
