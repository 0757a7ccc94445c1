// The example exercise files, run through the plain display.
#include "tests/support/program.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::string example(const std::string &name) {
    return file_text(std::string(EXAMPLES_DIR) + "/" + name);
}

// Row 5 and the notation of the last screen of each line, in order.
struct outcome_line {
    std::string message, notation;
};

std::vector<outcome_line> outcomes(const std::string &out) {
    std::vector<outcome_line> r;
    for (const std::vector<std::string> &rows : screens_of(out)) {
        // The prompt "Any key" marks the last screen of a line, whether the line was converted or
        // refused, so each input line leaves one entry.
        if (std::none_of(rows.begin(), rows.end(), [](const std::string &row) {
                return row.find("Any key") != std::string::npos;
            }))
            continue; // a trace screen
        std::string n = rows.size() > 24 ? rows[24] : "";
        // The label has 16 characters and must begin the row; the notation runs from index 16 to
        // the next blank, or to the row's end when there is none. Thus "   notation ipn:ab+c*"
        // gives "ab+c*", and a screen without the label, such as that of a refused line, gives an
        // empty string.
        size_t p = n.find("   notation ipn:");
        n = p == 0 ? n.substr(16, n.find(' ', 16) - 16) : "";
        r.push_back({rows.size() > 4 ? rows[4] : "", n});
    }
    return r;
}

TEST(examples, Correct) {
    auto r = run_program(example("correct.txt"));
    EXPECT_EQ(r.status, 0);
    const char *want[] = {"a",           "ab+c*",           "abc*+",  "ab-c-",
                          "abc^^",       "abc+*d/e%",       "a",      "abcde^^*+fg/h%-",
                          "ab+cd-*ef^^", "12345^^*+67/8%-", "xy3-*z/"};
    auto got = outcomes(r.out);
    // This must stop the test on a mismatch, since the loop indexes want by the size of got.
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].message, "Syntax correct") << "line " << i + 1;
        EXPECT_EQ(got[i].notation, want[i]) << "line " << i + 1;
    }
}

TEST(examples, OneLineForEachError) {
    auto r = run_program(example("errors.txt"));
    EXPECT_EQ(r.status, 0);
    auto got = outcomes(r.out);
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(got[i].message.substr(0, 8), "Error " + std::to_string(i + 1) + ",");
}

TEST(examples, LongOnesAreCorrect) {
    auto r = run_program(example("long.txt"));
    auto got = outcomes(r.out);
    ASSERT_EQ(got.size(), 3u);
    for (const auto &g : got) EXPECT_EQ(g.message, "Syntax correct");
}

} // namespace
