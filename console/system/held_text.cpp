#include "console/system/held_text.h"

#include "console/system/io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The text held: in memory, or once that was full, all of it in a file.
struct held_text {
    char memory[4096];
    size_t in_memory = 0; // 0 while the file holds the text
    int file = -1;        // the temporary file; -1 before it is made, -2 when none can be
    off_t file_size = 0;  // the bytes it holds
};

held_text held;

// An unnamed temporary file in TMPDIR, or in /tmp, open for reading and
// writing; -2 when none can be made.
int temporary_file() {
    const char *dirs[] = {getenv("TMPDIR"), "/tmp"};
    for (const char *dir : dirs) {
        if (!dir || !*dir) continue;
        char path[4096];
        int n = snprintf(path, sizeof path, "%s/ipn-held-XXXXXX", dir);
        if (n < 0 || size_t(n) >= sizeof path) continue;
        int fd = mkstemp(path);
        if (fd < 0) continue;
        unlink(path);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    return -2;
}

// Appends p[0 .. n) to the file; false, the file as it was, when it cannot
// take them all.
bool to_file(const char *p, size_t n) {
    if (write_all(held.file, p, n).end == write_end::all_written) {
        held.file_size += off_t(n);
        return true;
    }
    if (ftruncate(held.file, held.file_size) < 0) {}
    lseek(held.file, held.file_size, SEEK_SET);
    return false;
}

// Writes p[0 .. n) to standard error, whatever comes of it.
void to_standard_error(const char *p, size_t n) { write_all(2, p, n); }

} // namespace

void hold_error_text(const char *text) {
    size_t n = strlen(text);
    if (held.file < 0 && n <= sizeof held.memory - held.in_memory) {
        memcpy(held.memory + held.in_memory, text, n);
        held.in_memory += n;
        return;
    }
    if (held.file == -1) {
        // The memory is full: a file takes over, the text held so far first.
        held.file = temporary_file();
        if (held.file >= 0 && !to_file(held.memory, held.in_memory)) {
            close(held.file);
            held.file = -2;
        }
        if (held.file >= 0) held.in_memory = 0;
    }
    if (held.file >= 0 && to_file(text, n)) return;
    // Nowhere to hold it: it is written now, after what is held, rather than lost.
    write_held_error_text();
    to_standard_error(text, n);
}

void write_held_error_text() {
    if (held.file >= 0 && lseek(held.file, 0, SEEK_SET) == 0) {
        // The memory is free while the file holds the text: the text goes
        // through it.
        for (ssize_t n; (n = read(held.file, held.memory, sizeof held.memory)) > 0;)
            to_standard_error(held.memory, size_t(n));
        if (ftruncate(held.file, 0) < 0) {}
        lseek(held.file, 0, SEEK_SET);
        held.file_size = 0;
    }
    to_standard_error(held.memory, held.in_memory);
    held.in_memory = 0;
}
