#include "console/input/line_input.h"

#include "console/model/conio.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void (*before_blocking_read)() = nullptr;
void (*await_input)(int fd) = [](int fd) { wait_readable(fd); };

namespace {

bool space_only(char c) { return c == ' '; }

line_rules rules = {space_only, '?'};

// The files to read and the one being read.
const char *const standard_input_only[] = {"-"};
const char *const *names = nullptr;
int name_count = 0, next_name = 0;
void (*failed)(const char *name, int error) = nullptr;
const char *name = "-"; // the file being read
int fd = -1;            // its descriptor; -1 when none is open
bool own_fd = false;    // fd was opened here and is closed at the file's end
bool typed_now = false; // the file is the keyboard, read through typed

int keyboard = -1;
char *(*typed)(char *s, int n, line_info *info) = nullptr;

const unsigned char *memory = nullptr; // the memory source, when there is one
size_t memory_left = 0;
unsigned char input_bytes[1 << 16];
size_t pos = 0, end = 0; // the unread bytes are input_bytes[pos .. end)
bool at_end = false;

// Whether f is the terminal that typed lines come from.
bool is_keyboard(int f) {
    if (!typed || keyboard < 0 || !isatty(f)) return false;
    struct stat a, b;
    return fstat(f, &a) == 0 && fstat(keyboard, &b) == 0 && a.st_rdev == b.st_rdev;
}

// Closes the file being read, if it was opened here.
void close_file() {
    if (own_fd) close(fd);
    fd = -1, own_fd = false, typed_now = false;
}

// Makes the next file that opens the one being read; a file that does not
// open is reported. False when no file is left.
bool next_file() {
    close_file();
    while (next_name < name_count) {
        name = names[next_name++];
        if (strcmp(name, "-") == 0) {
            fd = 0;
        } else {
            do fd = open(name, O_RDONLY | O_CLOEXEC);
            while (fd < 0 && errno == EINTR);
            if (fd < 0) {
                if (failed) failed(name, errno);
                continue;
            }
            own_fd = true;
        }
        typed_now = is_keyboard(fd);
        return true;
    }
    return false;
}

// Refills input_bytes; false at end of input, and at a file read through
// typed, which is never read here.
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
    for (;;) {
        if (typed_now) return false;
        if (fd >= 0) {
            if (before_blocking_read) before_blocking_read();
            for (;;) {
                // A standard input left non-blocking may have nothing yet: wait.
                await_input(fd);
                ssize_t n = read(fd, input_bytes, sizeof input_bytes);
                if (n > 0) {
                    end = size_t(n);
                    return true;
                }
                if (n == 0) break;
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                if (failed) failed(name, errno);
                break;
            }
        }
        if (!next_file()) {
            at_end = true;
            return false;
        }
    }
}

} // namespace

void set_line_rules(const line_rules &r) { rules = r; }

void read_from_files(const char *const *list, int count,
                     void (*on_failure)(const char *name, int error)) {
    close_file();
    if (count == 0) list = standard_input_only, count = 1;
    names = list, name_count = count, next_name = 0, failed = on_failure;
    memory = nullptr, memory_left = 0, pos = end = 0, at_end = false;
}

void read_from_memory(const void *data, size_t size) {
    close_file();
    names = nullptr, name_count = next_name = 0, failed = nullptr;
    memory = static_cast<const unsigned char *>(data), memory_left = size;
    pos = end = 0, at_end = false;
}

void read_typed_lines(int kbd, char *(*reader)(char *s, int n, line_info *info)) {
    keyboard = kbd, typed = reader;
    if (fd >= 0 && !memory) typed_now = is_keyboard(fd);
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
    for (;;) {
        if (typed_now) {
            if (char *r = typed(s, n, info)) return r;
            if (!next_file()) {
                at_end = true;
                return nullptr;
            }
            continue;
        }
        char *r = read_line(s, n, info);
        if (r) echo_line(r);
        if (r || !typed_now) return r;
    }
}
