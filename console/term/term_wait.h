// The one wait of the terminal display. Every blocking operation (a key, a
// line read from a pipe or a file, a write to a terminal that does not read)
// waits here and nowhere else, for its own descriptor, the keyboard and the
// caught signals together.
#pragma once

// What ended a wait. None of them set: a caught signal came in.
struct wait_end {
    bool ready;     // the descriptor waited for is ready
    bool keys;      // the keyboard has bytes
    bool timed_out; // the time given passed first
};

// Waits until fd (-1: none) can be read, or written with for_write, until the
// keyboard kbd (-1: none) has bytes, until a caught signal comes in, or until
// ms milliseconds have passed (-1: no limit). A signal that came in before
// the call ends it at once; one that came with a ready descriptor has its
// flag set on return. fd and kbd must be descriptors that can_wait_for
// (console/system/io.h) takes.
wait_end wait_for(int fd, bool for_write, int kbd, int ms);
