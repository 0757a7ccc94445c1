// The conversion of a line as the main loop does it, for the tests of what
// follows it: the evaluation and the tree.
#pragma once

#include "console/model/screen.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cstring>

// Converts line: the per-line reset, compress, the syntax check, then every
// action of the conversion, leaving the tape in buf up to p2.
inline void convert(const char *line) {
    screen_init();
    strcpy(niz, line);
    ptr = niz;
    reset_buffers();
    compress();
    ASSERT_EQ(syntax(), 0) << line;
    for (ptr = niz; !conversion_done();) step();
}
