#include "line_input.h"

#include "conio.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

void (*before_blocking_read)() = nullptr;

namespace {

bool space_only(char c) { return c == ' '; }

line_rules rules = {space_only, '?'};
int fd = 0;
const unsigned char *memory = nullptr; // the memory source, when there is one
size_t memory_left = 0;
unsigned char input_bytes[1 << 16];
size_t pos = 0, end = 0; // the unread bytes are input_bytes[pos .. end)
bool at_end = false;

// Refills input_bytes; false at end of input or on a read error.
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
    ssize_t n;
    do n = read(fd, input_bytes, sizeof input_bytes);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        at_end = true;
        return false;
    }
    end = size_t(n);
    return true;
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
        // Past the kept bytes only whether one is not white space matters.
        for (; i < run && !tail; i++, len++) tail = !rules.white(char(from[i]));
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
