#include "console/term/term_wait.h"

#include "console/system/io.h"
#include "console/term/term_modes.h"

#include <cerrno>
#if IPN_WAIT_WITH_POLL
#include <poll.h>
#else
#include <sys/select.h>
#endif

namespace {

// What the system's wait reported: -1 interrupted or failed, 0 the time
// passed, else which descriptors are ready.
struct ready_set {
    int n;
    bool fd, kbd;
};

#if IPN_WAIT_WITH_POLL

// ppoll takes descriptors of any number and lets the caught signals in
// atomically with the wait.
ready_set wait_system(int fd, bool for_write, int kbd, const timespec *limit) {
    pollfd w[2];
    nfds_t n = 0;
    if (fd >= 0) w[n++] = {fd, short(for_write ? POLLOUT : POLLIN), 0};
    if (kbd >= 0) w[n++] = {kbd, POLLIN, 0};
    int r = ppoll(w, n, limit, signal_wait_mask());
    // Any event counts, a hang-up or an error too: the read or write that
    // follows finds out which.
    return {r, r > 0 && fd >= 0 && w[0].revents != 0,
            r > 0 && kbd >= 0 && w[fd >= 0 ? 1 : 0].revents != 0};
}

#else

// pselect works on terminals everywhere and lets the caught signals in
// atomically with the wait; fd and kbd are below FD_SETSIZE.
ready_set wait_system(int fd, bool for_write, int kbd, const timespec *limit) {
    fd_set readable, writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    if (fd >= 0) FD_SET(fd, for_write ? &writable : &readable);
    if (kbd >= 0) FD_SET(kbd, &readable);
    int top = fd > kbd ? fd : kbd;
    int r = pselect(top + 1, &readable, &writable, nullptr, limit, signal_wait_mask());
    return {r, r > 0 && fd >= 0 && FD_ISSET(fd, for_write ? &writable : &readable),
            r > 0 && kbd >= 0 && FD_ISSET(kbd, &readable)};
}

#endif

} // namespace

wait_end wait_for(int fd, bool for_write, int kbd, int ms) {
    take_pending_signals();
    if (signal_caught()) return {false, false, false};
    timespec limit = {ms / 1000, (ms % 1000) * 1000000L};
    ready_set r = wait_system(fd, for_write, kbd, ms < 0 ? nullptr : &limit);
    if (r.n < 0) {
        // Interrupted by a caught signal; any other failure belongs to the
        // read or write that follows, which reports it.
        if (errno == EINTR) return {false, false, false};
        return {fd >= 0, false, false};
    }
    if (r.n == 0) return {false, false, true};
    // A signal that came with the bytes was not let in: let it in now, so
    // that it is acted on before the bytes (a resize before the keys typed
    // after it).
    take_pending_signals();
    return {r.fd, r.kbd, false};
}
