#include "console/input/line_input.h"

#include "console/model/conio.h"
#include "console/system/hooks.h"
#include "console/system/io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

bool space_only(char c) { return c == ' '; }

const char *const standard_input_only[] = {"-"};

// Where lines come from, and the bytes read ahead of them.
struct line_source {
    line_rules rules = {space_only, '?'};

    // The files to read and the one being read.
    const char *const *names = nullptr;
    int name_count = 0, next_name = 0;
    void (*failed)(const char *name, int error) = nullptr;
    const char *name = "-"; // the file being read
    int fd = -1;            // its descriptor; -1 when none is open
    bool own_fd = false;    // fd was opened here and is closed at the file's end
    bool typed_now = false; // the file is the keyboard, read through typed
    bool at_start = false;  // nothing of the file has been read yet

    // The terminal whose lines are typed, by its device and whether it is the
    // controlling terminal, and how they are read.
    bool keyboard_known = false;
    dev_t keyboard_device = 0;
    bool keyboard_controls = false;
    char *(*typed)(char *s, int n, line_info *info) = nullptr;

    const unsigned char *memory = nullptr; // the memory source, when there is one
    size_t memory_left = 0;
    unsigned char bytes[1 << 16];
    size_t pos = 0, end = 0; // the unread bytes are bytes[pos .. end)
    bool at_end = false;

    // Which of the first bytes of the line read last were NUL, a bit each.
    unsigned long long nul_bits[4] = {};
};

line_source in;

// Whether descriptor f, a terminal, is the controlling terminal.
bool is_controlling_terminal(int f) {
    pid_t session = getsid(0);
    return session >= 0 && tcgetsid(f) == session;
}

// Whether f is the terminal that typed lines come from, whatever name reached
// it: /dev/tty is the controlling terminal under a device of its own.
bool is_keyboard(int f) {
    if (!in.typed || !in.keyboard_known || !isatty(f)) return false;
    struct stat a;
    if (fstat(f, &a) == 0 && a.st_rdev == in.keyboard_device) return true;
    return in.keyboard_controls && is_controlling_terminal(f);
}

// Opens name for reading without waiting for it. A blocking open of a FIFO
// waits for a writer, and one of some devices for the device, outside the
// wait where the signals and the keyboard are watched; opened non-blocking,
// the wait before the first read waits for it instead (a FIFO opened so
// shows readable once a writer has written or come and gone; where the
// system shows it readable at once, one without a writer reads as empty).
// The open never makes a terminal the controlling one.
int open_for_reading(const char *name) {
    int fd;
    do fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0 && !can_wait_for(fd)) {
        // Only where the wait takes low descriptors alone.
        close(fd);
        errno = EMFILE;
        return -1;
    }
    return fd;
}

// Closes the file being read, if it was opened here.
void close_file() {
    if (in.own_fd) close(in.fd);
    in.fd = -1, in.own_fd = false, in.typed_now = false;
}

// Makes the next file that opens the one being read; a file that does not
// open is reported. False when no file is left.
bool next_file() {
    close_file();
    while (in.next_name < in.name_count) {
        in.name = in.names[in.next_name++];
        if (strcmp(in.name, "-") == 0) {
            in.fd = 0;
        } else {
            in.fd = open_for_reading(in.name);
            if (in.fd < 0) {
                if (in.failed) in.failed(in.name, errno);
                continue;
            }
            in.own_fd = true;
        }
        in.typed_now = is_keyboard(in.fd);
        in.at_start = true;
        return true;
    }
    return false;
}

// At the start of a file, its first bytes read: skips a UTF-8 byte-order
// mark. False for a UTF-16 one: the file is not for reading.
bool take_file_start() {
    in.at_start = false;
    const unsigned char *b = in.bytes;
    size_t n = in.end - in.pos;
    if (n >= 2 && ((b[0] == 0xff && b[1] == 0xfe) || (b[0] == 0xfe && b[1] == 0xff))) return false;
    if (n >= 3 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf) in.pos += 3;
    return true;
}

// Refills in.bytes; false at end of input, and at a file read through
// typed, which is never read here.
bool fill() {
    if (in.at_end) return false;
    in.pos = in.end = 0;
    if (in.memory) {
        size_t n = in.memory_left < sizeof in.bytes ? in.memory_left : sizeof in.bytes;
        memcpy(in.bytes, in.memory, n);
        in.memory += n, in.memory_left -= n, in.end = n;
        in.at_end = n == 0;
        if (in.at_start && !in.at_end) take_file_start();
        return !in.at_end && in.pos < in.end;
    }
    for (;;) {
        if (in.typed_now) return false;
        if (in.fd >= 0) {
            if (hooks().before_blocking_read) hooks().before_blocking_read();
            for (;;) {
                // A standard input left non-blocking may have nothing yet: wait.
                if (hooks().await_input)
                    hooks().await_input(in.fd);
                else
                    wait_readable(in.fd);
                ssize_t n = read(in.fd, in.bytes, sizeof in.bytes);
                if (n > 0) {
                    in.end = size_t(n);
                    if (!in.at_start || take_file_start()) {
                        if (in.pos < in.end) return true;
                        in.pos = in.end = 0; // the mark alone: read on
                        continue;
                    }
                    if (in.failed) in.failed(in.name, input_utf16);
                    in.pos = in.end = 0;
                    break;
                }
                if (n == 0) break;
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                if (in.failed) in.failed(in.name, errno);
                break;
            }
        }
        if (!next_file()) {
            in.at_end = true;
            return false;
        }
    }
}

} // namespace

void set_line_rules(const line_rules &r) { in.rules = r; }

const char *input_error_message(int error) {
    if (error == input_utf16)
        return "the file is UTF-16 text, which is not read: save it as UTF-8 (or ASCII) text";
    return strerror(error);
}

bool kept_as_nul(int i) { return i >= 0 && i < 256 && (in.nul_bits[i / 64] >> (i % 64) & 1) != 0; }

void read_from_files(const char *const *list, int count,
                     void (*on_failure)(const char *name, int error)) {
    close_file();
    if (count == 0) list = standard_input_only, count = 1;
    in.names = list, in.name_count = count, in.next_name = 0, in.failed = on_failure;
    in.memory = nullptr, in.memory_left = 0, in.pos = in.end = 0, in.at_end = false;
}

void read_from_memory(const void *data, size_t size) {
    close_file();
    in.names = nullptr, in.name_count = in.next_name = 0, in.failed = nullptr;
    in.memory = static_cast<const unsigned char *>(data), in.memory_left = size;
    in.pos = in.end = 0, in.at_end = false, in.at_start = true;
}

void read_typed_lines(int keyboard, char *(*reader)(char *s, int n, line_info *info)) {
    struct stat k;
    in.keyboard_known = keyboard >= 0 && fstat(keyboard, &k) == 0;
    in.keyboard_device = in.keyboard_known ? k.st_rdev : 0;
    in.keyboard_controls = in.keyboard_known && is_controlling_terminal(keyboard);
    in.typed = reader;
    if (in.fd >= 0 && !in.memory) in.typed_now = is_keyboard(in.fd);
}

char *read_line(char *s, int n, line_info *info) {
    if (in.pos == in.end && !fill()) return nullptr;
    memset(in.nul_bits, 0, sizeof in.nul_bits);
    long len = 0;
    bool tail = false;
    // A CR just before the LF is part of the line end, not of the line: it
    // leaves the length, and one past the kept bytes that is not white space
    // counts for tail only once it is known that no LF follows it.
    bool ends_in_cr = false, cr_pending = false, line_end = false;
    for (;;) {
        if (in.pos == in.end && !fill()) break;
        // Take the run up to the next line end in one piece.
        unsigned char *from = in.bytes + in.pos;
        unsigned char *nl = static_cast<unsigned char *>(memchr(from, '\n', in.end - in.pos));
        size_t run = (nl ? nl : in.bytes + in.end) - from;
        if (run > 0) {
            if (cr_pending) tail = true, cr_pending = false; // the line went on after it
            ends_in_cr = from[run - 1] == '\r';
        }
        size_t i = 0;
        for (; i < run && len < n - 1; i++, len++) {
            s[len] = from[i] ? char(from[i]) : in.rules.nul_as;
            if (!from[i] && len < 256) in.nul_bits[len / 64] |= 1ull << (len % 64);
        }
        // Past the kept bytes only whether one is not white space matters,
        // and how many there are: a count past what a long holds (32 bits on
        // some systems) stays at its largest.
        for (size_t k = i; k < run && !tail; k++) {
            if (in.rules.white(char(from[k]))) continue;
            if (from[k] == '\r' && k + 1 == run)
                cr_pending = true;
            else
                tail = true;
        }
        len = long(run - i) > LONG_MAX - len ? LONG_MAX : len + long(run - i);
        in.pos += run;
        if (nl) {
            in.pos++;
            line_end = true;
            break;
        }
    }
    if (line_end && ends_in_cr && len < LONG_MAX) len--;
    if (cr_pending && !line_end) tail = true; // input ended after the CR: it is the line's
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
        if (in.typed_now) {
            if (char *r = in.typed(s, n, info)) return r;
            if (!next_file()) {
                in.at_end = true;
                return nullptr;
            }
            continue;
        }
        char *r = read_line(s, n, info);
        if (r) echo_line(r);
        if (r || !in.typed_now) return r;
    }
}

const char *line_file_name() { return in.memory ? nullptr : in.name; }
