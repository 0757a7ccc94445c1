// The key reader: the bytes a keyboard sends, split into key presses.
#pragma once

#include "display.h"

#include <cstddef>

// Finds the first key press in b[0 .. n). Returns its code (its byte, or key_sequence) and sets
// *used to the bytes it takes; returns -1 when b holds only the start of an escape sequence, which
// more bytes may complete. With done set, whatever is there counts as one key even when incomplete.
// n must be at least 1.
int parse_key(const unsigned char *b, size_t n, size_t *used, bool done);

// The keyboard's bytes read and not yet taken as key presses.
struct key_bytes {
    unsigned char b[4096];
    size_t pos = 0, end = 0; // the bytes not yet taken: b[pos .. end)

    // Where the next read may put its bytes, and how many fit there; the
    // bytes already taken make room first.
    unsigned char *room(size_t *n);
    // A read put n bytes at room().
    void added(size_t n) { end += n; }
    // The next key press, or -1 when there is none yet: no bytes, or only the
    // start of an escape sequence while more bytes may come (pause_over
    // false). With pause_over set, a started sequence is taken as it is.
    int next(bool pause_over);
    // No more bytes fit, so a started sequence cannot wait for its rest.
    bool full() const { return end == sizeof b; }
    bool empty() const { return pos == end; }
};
