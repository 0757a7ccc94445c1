/*
 * Formats each finished exercise as one CSV row and passes it to a file descriptor or to a sink
 * function. One shared record holds the destination and the student, so open_results or
 * results_to_sink must run before append_result_row has any effect. A sink takes precedence over
 * the file. The first failed write closes the file, and later rows are then dropped silently.
 */
#include "app/results.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file rows go to, and who they are of.
struct results_file {
    int fd = -1;
    // Only the pointers are kept here, so the path and student strings must outlive the last row.
    const char *path = nullptr;
    const char *student = "";
    void (*failed)(const char *name, int error) = nullptr;
    void (*sink)(const char *s, size_t n) = nullptr; // in place of the file
};
results_file results;

// A row at its longest: every field quoted with every byte a quote.
constexpr size_t row_max = 2 * (student_name_max + PATH_MAX + exercise_expression_max) + 256;

// Writes the n bytes of s to the file in one write, its whole row; false
// with errno set when it is not written whole.
bool write_row(const char *s, size_t n) {
    ssize_t w;
    do w = write(results.fd, s, n);
    while (w < 0 && errno == EINTR);
    if (w == ssize_t(n)) return true;
    if (w >= 0) errno = ENOSPC; // a short write: the disk is full
    return false;
}

} // namespace

// Counts on past the end without storing, so a field that does not fit is found only once it has
// been walked through. For a"b at len 0 it writes "a""b" and returns 6, which needs n of at least
// 7. A len already at n, the mark of an earlier overflow, comes straight back.
size_t csv_field(const char *s, char *out, size_t len, size_t n) {
    if (len >= n) return n;
    bool quoted = strpbrk(s, ",\"\r\n") != nullptr;
    size_t at = len;
    auto add = [&](char c) {
        if (at + 1 < n) out[at] = c;
        at++;
    };
    if (quoted) add('"');
    for (const char *p = s; *p; p++) {
        if (*p == '"') add('"');
        add(*p);
    }
    if (quoted) add('"');
    if (at >= n) return n;
    out[at] = 0;
    return at;
}

bool open_results(const char *path, const char *student,
                  void (*failed)(const char *name, int error)) {
    int fd;
    do fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    results.fd = fd;
    struct stat st;
    bool ok = fd >= 0 && fstat(fd, &st) == 0;
    // A file that already has content gets no second header, so several runs can add to it.
    if (ok && st.st_size == 0) {
        char header[sizeof results_header + 2];
        snprintf(header, sizeof header, "%s\r\n", results_header);
        ok = write_row(header, strlen(header));
    }
    if (!ok) {
        fprintf(stderr, "ipn: %s: %s\n", path, strerror(errno));
        if (fd >= 0) close(fd);
        results.fd = -1;
        return false;
    }
    results.path = path, results.student = student, results.failed = failed;
    // append_result_row tries the sink first, so one left set would keep rows from the file.
    results.sink = nullptr;
    return true;
}

void results_to_sink(const char *student, void (*sink)(const char *s, size_t n)) {
    results.student = student, results.sink = sink;
    char header[sizeof results_header + 2];
    snprintf(header, sizeof header, "%s\r\n", results_header);
    sink(header, strlen(header));
}

void append_result_row(const exercise_result &e) {
    if (results.fd < 0 && !results.sink) return;
    // Indexed by column; the text columns 0, 1 and 3 stay empty here.
    char numbers[results_columns][24] = {};
    snprintf(numbers[2], sizeof numbers[2], "%d", e.number);
    snprintf(numbers[4], sizeof numbers[4], "%d", e.actions);
    snprintf(numbers[5], sizeof numbers[5], "%d", e.right_first);
    snprintf(numbers[6], sizeof numbers[6], "%d", e.answers_shown);
    snprintf(numbers[7], sizeof numbers[7], "%d", e.wrong_guesses);
    snprintf(numbers[8], sizeof numbers[8], "%.1f", e.seconds);
    snprintf(numbers[9], sizeof numbers[9], "%d", e.evaluation_steps);
    snprintf(numbers[10], sizeof numbers[10], "%d", e.evaluation_right_first);
    // In the order of results_header.
    const char *fields[results_columns] = {results.student, e.set, numbers[2], e.expression};
    for (int i = 4; i < results_columns; i++) fields[i] = numbers[i];
    static char row[row_max];
    size_t len = 0;
    row[0] = 0;
    for (int i = 0; i < results_columns && len < sizeof row; i++) {
        if (i > 0 && len + 1 < sizeof row) row[len++] = ',', row[len] = 0;
        len = csv_field(fields[i], row, len, sizeof row);
    }
    if (len + 3 > sizeof row) return; // never: the row holds its longest fields
    // Copies the NUL as well, but the length passed on, len + 2, leaves it out.
    memcpy(row + len, "\r\n", 3);
    if (results.sink) {
        results.sink(row, len + 2);
        return;
    }
    if (write_row(row, len + 2)) return;
    // Saved first, since close may change errno.
    int error = errno;
    close(results.fd);
    results.fd = -1;
    if (results.failed) results.failed(results.path, error);
}

const char *login_name() {
    static char name[256];
    // Fails where the session has no login name, as without a terminal; the passwd entry then
    // serves.
    if (getlogin_r(name, sizeof name) == 0 && name[0]) return name;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name && pw->pw_name[0]) {
        snprintf(name, sizeof name, "%s", pw->pw_name);
        return name;
    }
    return "unknown";
}
