// A check for the tests that compare screen models.
#pragma once

#include "console/model/screen.h"

#include <gtest/gtest.h>

// The two screens show the same: every cell, the window, the colours and
// the cursor. Row versions may differ.
inline ::testing::AssertionResult same_screen(const screen &a, const screen &b) {
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < cols; x++) {
            const cell &p = a.c[y][x], &q = b.c[y][x];
            if (p.ch != q.ch || p.fg != q.fg || p.bg != q.bg)
                return ::testing::AssertionFailure()
                       << "row " << y + 1 << ", column " << x + 1 << ": '" << glyph(p.ch)
                       << "' where '" << glyph(q.ch) << "'";
        }
    if (a.x != b.x || a.y != b.y) return ::testing::AssertionFailure() << "the cursor differs";
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom ||
        a.fg != b.fg || a.bg != b.bg)
        return ::testing::AssertionFailure() << "the window or the colours differ";
    return ::testing::AssertionSuccess();
}
