#include "app/handout_output.h"

#include "console/system/io.h"

#include <cerrno>

namespace {

// The output being written.
struct output {
    void (*sink)(const char *s, size_t n) = nullptr; // where it goes, a piece at a time
    int fd = 1;                                      // for write_to_fd
    char pending[1 << 16];                           // written, not yet sent
    size_t pending_size = 0;
    bool write_failed = false; // the output could not be written; nothing more is sent
    bool reader_gone = false;  // the reader closed the pipe
};
output out;

// The sink of an output written to the descriptor out.fd: a reader gone or
// an output that fails ends the writing for good, the failure reported
// once.
void write_to_fd(const char *s, size_t n) {
    if (out.write_failed || out.reader_gone) return;
    write_result r = write_all(out.fd, s, n);
    if (r.end == write_end::failed && r.error == EPIPE) {
        out.reader_gone = true;
    } else if (r.end == write_end::failed) {
        report_write_error(r.error);
        out.write_failed = true;
    }
}

} // namespace

void output_to(void (*sink)(const char *s, size_t n)) {
    out.sink = sink;
    out.pending_size = 0;
    out.write_failed = out.reader_gone = false;
}

void output_to_fd(int fd) {
    output_to(write_to_fd);
    out.fd = fd;
}

bool output_ended() { return out.write_failed || out.reader_gone; }

bool output_failed() { return out.write_failed; }

void flush_output() {
    if (out.pending_size > 0) out.sink(out.pending, out.pending_size);
    out.pending_size = 0;
}

char *reserve(size_t n) {
    if (sizeof out.pending - out.pending_size < n) flush_output();
    return out.pending + out.pending_size;
}

void commit(const char *end) { out.pending_size = size_t(end - out.pending); }

void put(const char *s, size_t n) {
    while (n > 0) {
        if (out.pending_size == sizeof out.pending) flush_output();
        size_t k = sizeof out.pending - out.pending_size;
        if (k > n) k = n;
        memcpy(out.pending + out.pending_size, s, k);
        out.pending_size += k;
        s += k;
        n -= k;
    }
}

void put(const char *s) { put(s, strlen(s)); }

char *decimal(unsigned n, char *to) {
    char d[10];
    int k = 0;
    do d[k++] = char('0' + n % 10);
    while (n /= 10);
    while (k > 0) *to++ = d[--k];
    *to = 0;
    return to;
}
