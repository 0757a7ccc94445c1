// The plain display's text of the screen, kept up to date row by row.
#include "console/plain/plain_display.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

std::string sent; // what the display sent to the sink

void collect(const char *data, size_t size) { sent.append(data, size); }

// The display sends every screen whole, many to a write and a write at any
// time, each made from the last one, which is where pending output was.
TEST(plain_display, SendsEveryScreenAcrossFlushes) {
    std::mt19937 rng(12);
    screen_init();
    plain_to_sink(collect);
    sent.clear();
    std::vector<std::string> want;
    for (int step = 0; step < 20000; step++) {
        random_operation(rng);
        if (step % 3 == 0) plain_display.key({}), want.push_back(naive());
        if (step % 997 == 0) plain_flush();
    }
    plain_flush();
    size_t at = 0;
    for (size_t i = 0; i < want.size(); i++) {
        ASSERT_EQ(sent.substr(at, want[i].size()), want[i]) << "screen " << i;
        at += want[i].size();
    }
    EXPECT_EQ(at, sent.size());
    EXPECT_GT(sent.size(), size_t(4) << 16); // pending was full several times
}

} // namespace
