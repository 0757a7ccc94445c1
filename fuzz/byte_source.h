// The fuzzer's input read one byte at a time, as the targets take their
// choices from it.
#pragma once

#include <cstdint>

struct byte_source {
    const uint8_t *p, *end;
    // Some input is left.
    bool more() const { return p < end; }
    // The next byte; zeros once the input is used up.
    int byte() { return p < end ? *p++ : 0; }
    // A number from lo to hi, from the next byte.
    int pick(int lo, int hi) { return lo + byte() % (hi - lo + 1); }
};
