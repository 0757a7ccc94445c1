#include "line_input.h"

#include "conio.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/select.h>
#include <unistd.h>

void (*before_blocking_read)() = nullptr;
void (*await_input)(int fd) = wait_readable;

void wait_readable(int fd) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    select(fd + 1, &readable, nullptr, nullptr, nullptr);
}

namespace {

bool space_only(char c) { return c == ' '; }

line_rules rules = {space_only, '?'};
int fd = 0;
const unsigned char *memory = nullptr; // the memory source, when there is one
size_t memory_left = 0;
unsigned char input_bytes[1 << 16];
size_t pos = 0, end = 0; // the unread bytes are input_bytes[pos .. end)
bool at_end = false;

// Ends the program on a read error of the input.
[[noreturn]] void read_failed(int error) {
    active_display->close();
    dprintf(2, "ipn: cannot read the input: %s\n", strerror(error));
    exit(1);
}

// Refills input_bytes; false at end of input.
bool fill() {
    if (at_end) return false;
    pos = end = 0;
    if (memory) {
        size_t n = memory_left < sizeof input_bytes ? memory_left : sizeof input_bytes;
        memcpy(input_bytes, memory, n);
        memory += n, memory_left -= n, end = n;
        at_end = n == 0;
        return !at_end;
    }
    if (before_blocking_read) before_blocking_read();
    for (;;) {
        // A standard input left non-blocking may have nothing yet: wait.
        await_input(fd);
        ssize_t n = read(fd, input_bytes, sizeof input_bytes);
        if (n > 0) {
            end = size_t(n);
            return true;
        }
        if (n == 0) {
            at_end = true;
            return false;
        }
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) read_failed(errno);
    }
}

} // namespace

void set_line_rules(const line_rules &r) { rules = r; }

void read_from_fd(int f) {
    fd = f, memory = nullptr, memory_left = 0, pos = end = 0, at_end = false;
}

void read_from_memory(const void *data, size_t size) {
    memory = static_cast<const unsigned char *>(data), memory_left = size;
    pos = end = 0, at_end = false;
}

char *read_line(char *s, int n, line_info *info) {
    if (pos == end && !fill()) return nullptr;
    long len = 0;
    bool tail = false;
    for (;;) {
        if (pos == end && !fill()) break;
        // Take the run up to the next line end in one piece.
        unsigned char *from = input_bytes + pos;
        unsigned char *nl = static_cast<unsigned char *>(memchr(from, '\n', end - pos));
        size_t run = (nl ? nl : input_bytes + end) - from;
        size_t i = 0;
        for (; i < run && len < n - 1; i++, len++) s[len] = from[i] ? char(from[i]) : rules.nul_as;
        // Past the kept bytes only whether one is not white space matters,
        // and how many there are: a count past what a long holds (32 bits on
        // some systems) stays at its largest.
        for (size_t k = i; k < run && !tail; k++) tail = !rules.white(char(from[k]));
        len = long(run - i) > LONG_MAX - len ? LONG_MAX : len + long(run - i);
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

void echo_line(const char *s) {
    for (; *s; s++) {
        unsigned char c = *s;
        putch(c == '\t' || c == '\v' || c == '\f' || c == '\r' ? ' ' : c);
    }
}

char *file_line(char *s, int n, line_info *info) {
    char *r = read_line(s, n, info);
    if (r) echo_line(r);
    return r;
}
