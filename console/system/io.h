// The system calls under the displays and the line input: a wait for one
// descriptor, a write of a whole buffer, deadlines on the monotonic clock,
// and the one report of an output that cannot be written. All of it but the
// report is async-signal-safe.
#pragma once

#include <cstddef>
#include <ctime>

// How the program waits for descriptors. Where poll works on every kind of
// file, terminals among them, as on Linux, the waits take descriptors of any
// number, and the terminal's wait lets the caught signals in with ppoll.
// Elsewhere (poll fails on terminals on some systems) they use select and
// pselect, which take descriptors below FD_SETSIZE only.
#ifndef IPN_WAIT_WITH_POLL
#ifdef __linux__
#define IPN_WAIT_WITH_POLL 1
#else
#define IPN_WAIT_WITH_POLL 0
#endif
#endif

// Whether the waits here and the terminal's wait take fd.
bool can_wait_for(int fd);

// Waits until fd can be read, or until ms milliseconds have passed (-1: no
// limit). False when the time passed first; a signal that interrupts the
// wait ends it too, and the read that follows finds out why. fd must be one
// that can_wait_for takes.
bool wait_readable(int fd, int ms = -1);

// The same until fd can take more bytes: an output left non-blocking by the
// program that started us says EAGAIN while it is full, which is no error.
bool wait_writable(int fd, int ms = -1);

// How a write_all ended.
enum class write_end : unsigned char {
    all_written,
    stopped, // the wait for room gave up first
    failed,  // a write failed, or wrote nothing
};

struct write_result {
    write_end end;
    int error; // when failed: the write's errno, 0 when it wrote nothing
};

// Waits while fd takes no more bytes for now; returns false to give up the
// write. context is the one given to write_all.
using room_wait = bool (*)(int fd, void *context);

// Writes all of p[0 .. n) to fd, again where a signal interrupts a write.
// While fd takes no more bytes it waits with wait, or without one for as long
// as that takes. Stops at the first write that fails.
write_result write_all(int fd, const void *p, size_t n, room_wait wait = nullptr,
                       void *context = nullptr);

// Reports on standard error that the output cannot be written, and why: the
// text of error, or "nothing written" for 0.
void report_write_error(int error);

// A moment on the monotonic clock, or never.
struct deadline {
    timespec at;
    bool never;
};

// The moment ms milliseconds from now; never for -1.
deadline after_ms(int ms);

// The whole milliseconds left until d, rounded up: 0 once it has passed, -1
// for never.
int ms_until(const deadline &d);
