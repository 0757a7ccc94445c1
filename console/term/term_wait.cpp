#include "console/term/term_wait.h"

#include "console/term/term_modes.h"

#include <cerrno>
#include <sys/select.h>

// pselect and not poll: on some systems poll does not work on terminal
// devices, and ppoll is not everywhere; pselect lets the caught signals in
// atomically with the wait on every system the program is built for.
wait_end wait_for(int fd, bool for_write, int kbd, int ms) {
    take_pending_signals();
    if (signal_caught()) return {false, false, false};
    fd_set readable, writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    if (fd >= 0) FD_SET(fd, for_write ? &writable : &readable);
    if (kbd >= 0) FD_SET(kbd, &readable);
    timespec limit = {ms / 1000, (ms % 1000) * 1000000L};
    int top = fd > kbd ? fd : kbd;
    int n = pselect(top + 1, &readable, &writable, nullptr, ms < 0 ? nullptr : &limit,
                    signal_wait_mask());
    if (n < 0) {
        // Interrupted by a caught signal; any other failure belongs to the
        // read or write that follows, which reports it.
        if (errno == EINTR) return {false, false, false};
        return {fd >= 0, false, false};
    }
    if (n == 0) return {false, false, true};
    // A signal that came with the bytes was not let in: let it in now, so
    // that it is acted on before the bytes (a resize before the keys typed
    // after it).
    take_pending_signals();
    bool ready = fd >= 0 && FD_ISSET(fd, for_write ? &writable : &readable);
    return {ready, kbd >= 0 && FD_ISSET(kbd, &readable), false};
}
