// The plain display's text of the screen, kept up to date row by row.
#include "console/plain/plain_display.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The screen as text made directly from the cells, for comparison.
std::string naive() {
    std::string s;
    for (int y = 1; y <= rows; y++) s += text(scr, y) + "\n";
    return s + "\f\n";
}

TEST(plain_screen_text, FollowsTheModelThroughScrollsAndRewrites) {
    std::mt19937 rng(11);
    screen_init();
    char out[plain_screen_max];
    for (int step = 0; step < 5000; step++) {
        random_operation(rng);
        if (step % 2 == 0) {
            int n = plain_screen_text(out);
            ASSERT_EQ(std::string(out, size_t(n)), naive()) << "step " << step;
        }
    }
}

} // namespace
