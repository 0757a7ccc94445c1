// Left in a real terminal emulator: from the summary back to the first key
// wait of a trace that scrolls, every screen as the plain display wrote it
// for the run straight through, on 25 rows and on 24.
#include "tests/support/program.h"
#include "tests/support/text.h"
#include "tests/support/tmux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pane's rows, trailing blanks removed.
std::vector<std::string> pane(tmux &t) {
    std::vector<std::string> r = lines_of(t.screen());
    for (auto &row : r) row = without_trailing_blanks(row);
    return r;
}

// The screen as a pane of `height` rows shows it: without its row 2 on 24.
std::vector<std::string> on_pane(std::vector<std::string> screen, int height) {
    if (height < 25) screen.erase(screen.begin() + 1);
    return screen;
}

TEST(step_back_term, LeftBackToEveryScreen) {
    const std::string expression = "a+b*c^d^e-f/g%h";
    auto screens = plain_screens(expression + "\n");
    ASSERT_EQ(screens.size(), 23u) << "22 actions and the summary";
    for (int height : {25, 24}) {
        tmux t{80, height};
        ASSERT_TRUE(t.start_program());
        ASSERT_TRUE(t.enter_line(expression));
        auto shows = [&](size_t i, const std::string &what) {
            std::vector<std::string> want = on_pane(screens[i], height);
            EXPECT_TRUE(t.until([&](const std::string &) { return pane(t) == want; }))
                << height << " rows, " << what << ", wait " << i << ":\n"
                << t.screen();
        };
        for (size_t i = 0; i < screens.size(); i++) {
            shows(i, "forward");
            if (i + 1 < screens.size()) t.type(" ");
        }
        for (size_t i = screens.size() - 1; i-- > 0;) {
            t.key("Left");
            shows(i, "back");
            if (testing::Test::HasFailure()) break;
        }
        t.key("Left"); // the bell, and nothing else
        t.type(" ");
        shows(1, "forward again");
        ASSERT_TRUE(t.quit_by_ctrl_c());
    }
}

} // namespace
