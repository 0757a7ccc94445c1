// Left takes a trace back one key wait: the screen and the panel are again
// those of the wait before, exactly as a run straight through showed them;
// at the first wait it only rings the bell; under --play it pauses the play
// for the rest of the line.
#include "tests/support/main_loop.h"
#include "tests/support/same_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The panels say the same.
::testing::AssertionResult same_panel(const panel_text &a, const panel_text &b) {
    if (strcmp(a.step, b.step) != 0 || strcmp(a.step_title, b.step_title) != 0)
        return ::testing::AssertionFailure() << "\"" << a.step << "\" where \"" << b.step << "\"";
    if (strcmp(a.input, b.input) != 0 || a.mark_at != b.mark_at || a.mark_width != b.mark_width)
        return ::testing::AssertionFailure() << "the input or its mark differs";
    for (int i = 0; i < a.key_rows || i < b.key_rows; i++)
        if (a.key_rows != b.key_rows || strcmp(a.keys[i], b.keys[i]) != 0)
            return ::testing::AssertionFailure() << "the keys differ";
    return ::testing::AssertionSuccess();
}

// From the summary, Left back to every wait before it, one by one, then once
// more at the first: every screen is the one of the run straight through.
TEST(step_back, BackToEveryEarlierWait) {
    for (const char *expression :
         {"a", "(a+b)*c", "a^b^c-(d)", "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z+a",
          "((((((((a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y))))))))"}) {
        const std::string input = std::string(expression) + "\n";
        panel_run straight = run_with_panel(input);
        // The key waits of the trace and the summary's.
        const size_t waits = straight.screens.size();
        ASSERT_GE(waits, 2u) << expression;
        std::vector<int> keys(waits - 1, ' ');
        keys.insert(keys.end(), waits, key_left);
        panel_run back = run_with_panel(input, keys);
        // Forward to the summary, back to the first wait and the bell there,
        // forward to the summary again.
        ASSERT_EQ(back.screens.size(), 3 * waits - 1) << expression;
        for (size_t i = 0; i < waits; i++) {
            // Wait waits - 1 is the summary's; from it Left goes to wait
            // waits - 2, and so on down to wait 0, where Left rings the bell.
            size_t after = waits + i, want = i + 1 < waits ? waits - 2 - i : 0;
            std::string what = std::string(expression) + ", Left number " + std::to_string(i + 1);
            EXPECT_TRUE(same_screen(back.screens[after], straight.screens[want])) << what;
            EXPECT_TRUE(same_panel(back.panels[after], straight.panels[want])) << what;
        }
        EXPECT_EQ(back.bells, 1) << expression << ": the bell at the first wait, only there";
        // From the first wait on again, the run goes on as it went before.
        for (size_t i = 1; i < waits; i++)
            EXPECT_TRUE(same_screen(back.screens[2 * waits - 1 + i], straight.screens[i]))
                << expression << ", wait " << i << " again";
    }
}

// Left from the middle of a trace, then on: the line ends as it would have,
// and the next line is read as ever. A refused line's key prompt takes Left
// as any key.
TEST(step_back, TheLineGoesOnAfterwards) {
    const std::string input = "a+b*c\na)\nd-e\n";
    panel_run straight = run_with_panel(input);
    // a+b*c: 7 actions and the summary; a): 1 wait; d-e: 4 and the summary.
    ASSERT_EQ(straight.screens.size(), 8u + 1 + 5);
    std::vector<int> keys = {' ', ' ', ' ', key_left, key_left, ' '};
    panel_run back = run_with_panel(input, keys);
    // Waits 0 to 3, Left to 2 and to 1, then 2 and on as before.
    ASSERT_EQ(back.screens.size(), straight.screens.size() + 4);
    for (size_t i = 0; i < 4; i++) EXPECT_TRUE(same_screen(back.screens[i], straight.screens[i]));
    EXPECT_TRUE(same_screen(back.screens[4], straight.screens[2]));
    EXPECT_TRUE(same_screen(back.screens[5], straight.screens[1]));
    for (size_t i = 2; i < straight.screens.size(); i++)
        EXPECT_TRUE(same_screen(back.screens[i + 4], straight.screens[i])) << i;
    EXPECT_EQ(back.bells, 0);

    keys.assign(8, ' ');
    keys.push_back(key_left); // at the refused line's key prompt
    back = run_with_panel(input, keys);
    ASSERT_EQ(back.screens.size(), straight.screens.size());
    for (size_t i = 0; i < straight.screens.size(); i++)
        EXPECT_TRUE(same_screen(back.screens[i], straight.screens[i])) << i;
}

// Under --play Left pauses the play: the waits after it wait for a key, up
// to the end of the line; the next line plays again.
TEST(step_back, LeftPausesThePlay) {
    panel_run r = run_with_panel("a+b\nc\n", {' ', ' ', key_left, ' ', ' ', ' ', ' '}, {},
                                 panel_keys::terminal, 500);
    // a+b: waits 0, 1, 2, Left: 1 again, 2, 3, the summary; c: 0, the summary.
    const int want[] = {500, 500, 500, -1, -1, -1, -1, 500, 500};
    ASSERT_EQ(r.limits.size(), std::size(want));
    for (size_t i = 0; i < r.limits.size(); i++) EXPECT_EQ(r.limits[i], want[i]) << i;
}

} // namespace
