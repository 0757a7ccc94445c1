/*
 * Writes whole buffers, even to a non-blocking descriptor, and turns time limits into monotonic
 * deadlines and back. When the descriptor is full, write_all waits through the caller's function
 * or wait_writable, then tries the write again. ms_until gives the same -1 for no limit that the
 * waits take, so its result can go straight to them.
 */
#include "console/system/io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#if IPN_WAIT_WITH_POLL
#include <poll.h>
#else
#include <sys/select.h>
#endif

namespace {

#if IPN_WAIT_WITH_POLL

bool wait_one(int fd, bool for_write, int ms) {
    pollfd p = {fd, short(for_write ? POLLOUT : POLLIN), 0};
    // An error, a signal's EINTR among them, gives -1 and so counts as true: the read or write
    // that follows meets the cause.
    return poll(&p, 1, ms) != 0;
}

#else

bool wait_one(int fd, bool for_write, int ms) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval limit = {ms / 1000, (ms % 1000) * 1000};
    return select(fd + 1, for_write ? nullptr : &set, for_write ? &set : nullptr, nullptr,
                  ms < 0 ? nullptr : &limit) != 0;
}

#endif

constexpr long ns_per_ms = 1000000, ns_per_s = 1000000000;

} // namespace

#if IPN_WAIT_WITH_POLL
bool can_wait_for(int fd) { return fd >= 0; }
#else
bool can_wait_for(int fd) { return fd >= 0 && fd < FD_SETSIZE; }
#endif

bool wait_readable(int fd, int ms) { return wait_one(fd, false, ms); }

bool wait_writable(int fd, int ms) { return wait_one(fd, true, ms); }

write_result write_all(int fd, const void *p, size_t n, room_wait wait, void *context) {
    const char *b = static_cast<const char *>(p);
    while (n > 0) {
        ssize_t w = write(fd, b, n);
        if (w > 0) {
            b += w, n -= size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait ? !wait(fd, context) : !wait_writable(fd)) return {write_end::stopped, 0};
            continue;
        }
        return {write_end::failed, w < 0 ? errno : 0};
    }
    return {write_end::all_written, 0};
}

void report_write_error(int error) {
    dprintf(2, "ipn: cannot write the output: %s\n", error ? strerror(error) : "nothing written");
}

deadline after_ms(int ms) {
    deadline d = {{0, 0}, ms < 0};
    clock_gettime(CLOCK_MONOTONIC, &d.at);
    if (ms > 0) {
        d.at.tv_sec += ms / 1000;
        d.at.tv_nsec += (ms % 1000) * ns_per_ms;
        // Both parts are below one second, so one carry is enough: 700 ms on the clock plus 500 ms
        // becomes one more second and 200 ms.
        if (d.at.tv_nsec >= ns_per_s) d.at.tv_sec++, d.at.tv_nsec -= ns_per_s;
    }
    return d;
}

int ms_until(const deadline &d) {
    if (d.never) return -1;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long left =
        (long long)(d.at.tv_sec - now.tv_sec) * ns_per_s + (d.at.tv_nsec - now.tv_nsec);
    // Rounded up, so 1 ns left gives 1, not a 0 that would mean the moment has passed.
    return left > 0 ? int((left + ns_per_ms - 1) / ns_per_ms) : 0;
}
