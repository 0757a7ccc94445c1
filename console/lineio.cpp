#include "console/lineio.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

void (*inwait)() = nullptr;

namespace {

int fd = 0;
const unsigned char *mem = nullptr; // the memory source, when there is one
size_t memsize = 0;
unsigned char buf[1 << 16];
size_t pos = 0, end = 0; // the unread bytes are buf[pos .. end)
bool eof = false;

// Refills buf; false at end of input or on a read error.
bool fill() {
    if (eof) return false;
    pos = end = 0;
    if (mem) {
        size_t n = memsize < sizeof buf ? memsize : sizeof buf;
        memcpy(buf, mem, n);
        mem += n, memsize -= n, end = n;
        eof = n == 0;
        return !eof;
    }
    if (inwait) inwait();
    ssize_t n;
    do n = read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        eof = true;
        return false;
    }
    end = size_t(n);
    return true;
}

bool white(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

void infd(int f) { fd = f, mem = nullptr, memsize = 0, pos = end = 0, eof = false; }

void inmem(const void *data, size_t size) {
    mem = static_cast<const unsigned char *>(data), memsize = size, pos = end = 0, eof = false;
}

char *rdline(char *s, int n, lineinfo *info) {
    if (pos == end && !fill()) return nullptr;
    long len = 0;
    bool tail = false;
    for (;;) {
        if (pos == end && !fill()) break;
        // Take the run up to the next line end in one piece.
        unsigned char *from = buf + pos;
        unsigned char *nl = static_cast<unsigned char *>(memchr(from, '\n', end - pos));
        size_t run = (nl ? nl : buf + end) - from;
        size_t i = 0;
        for (; i < run && len < n - 1; i++, len++) s[len] = from[i] ? char(from[i]) : char(0x80);
        // Past the kept bytes only whether one is not white space matters.
        for (; i < run && !tail; i++, len++) tail = !white(from[i]);
        len += long(run - i);
        pos += run;
        if (nl) {
            pos++;
            break;
        }
    }
    s[len < n - 1 ? len : n - 1] = 0;
    info->len = len;
    info->tail = tail;
    return s;
}

void echoline(const char *s) {
    for (; *s; s++) {
        unsigned char c = *s;
        putch(c == '\t' || c == '\v' || c == '\f' || c == '\r' ? ' ' : c);
    }
}

char *fileline(char *s, int n, lineinfo *info) {
    char *r = rdline(s, n, info);
    if (r) echoline(r);
    return r;
}
