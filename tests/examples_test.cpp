// The example exercise files, run through the plain display.
#include "proc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string slurp(const std::string &name) {
    std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Row 5 and the notation of the last screen of each line, in order.
struct outcomeline {
    std::string message, notation;
};

std::vector<outcomeline> outcomes(const std::string &out) {
    std::vector<outcomeline> r;
    size_t at = 0, end;
    while ((end = out.find("\f\n", at)) != std::string::npos) {
        std::string screen = out.substr(at, end - at);
        at = end + 2;
        if (screen.find("Any key") == std::string::npos) continue; // a trace screen
        std::vector<std::string> rows;
        std::stringstream s(screen);
        for (std::string l; std::getline(s, l);) rows.push_back(l);
        std::string n = rows.size() > 24 ? rows[24] : "";
        size_t p = n.find("   notation ipn:");
        n = p == 0 ? n.substr(16, n.find(' ', 16) - 16) : "";
        r.push_back({rows.size() > 4 ? rows[4] : "", n});
    }
    return r;
}

TEST(examples, Correct) {
    auto r = runprog(slurp("correct.txt"));
    EXPECT_EQ(r.status, 0);
    const char *want[] = {"a",           "ab+c*",           "abc*+",  "ab-c-",
                          "abc^^",       "abc+*d/e%",       "a",      "abcde^^*+fg/h%-",
                          "ab+cd-*ef^^", "12345^^*+67/8%-", "xy3-*z/"};
    auto got = outcomes(r.out);
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].message, "Syntax correct") << "line " << i + 1;
        EXPECT_EQ(got[i].notation, want[i]) << "line " << i + 1;
    }
}

TEST(examples, OneLineForEachError) {
    auto r = runprog(slurp("errors.txt"));
    EXPECT_EQ(r.status, 0);
    auto got = outcomes(r.out);
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(got[i].message.substr(0, 8), "Error " + std::to_string(i + 1) + ",");
}

TEST(examples, LongOnesAreCorrect) {
    auto r = runprog(slurp("long.txt"));
    auto got = outcomes(r.out);
    ASSERT_EQ(got.size(), 3u);
    for (const auto &g : got) EXPECT_EQ(g.message, "Syntax correct");
}

} // namespace
