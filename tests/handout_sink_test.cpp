// The handout handed to a sink, as the web page takes it, against the same
// handout written to a descriptor, in this process.
#include "app/app.h"
#include "app/steps.h"
#include "console/input/line_input.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string handed; // what the sink was given
int pieces = 0;     // in how many calls

void collect(const char *s, size_t n) {
    handed.append(s, n);
    pieces++;
}

// Lines of every kind, enough of them for a handout several times the size
// of what the writer holds back: conversions short and long, errors, a
// line too long, blank lines, and bytes that are escaped.
std::string lines() {
    std::string one = "(a+b)*c\n"
                      "a+b*c-d/e%f^g+h\n"
                      "((a+b)*(c-d))^e^f/(g+h)-i*j%k+(l-(m+n))*o\n"
                      "a+*b\n"
                      "(a+b\n"
                      "a&b<c\n"
                      "\\`x\xc3\xa9\x01\n"
                      "\n"
                      "   \n" +
                      std::string(90, 'a') + "\n";
    std::string all;
    for (int i = 0; i < 200; i++) all += one;
    return all;
}

// Both handouts in both formats: the sink takes, a piece at a time, the
// bytes that the descriptor gets, and a second document numbers its
// exercises from 1 again.
TEST(handout_sink, TakesWhatTheDescriptorGets) {
    const std::string text = lines();
    use_expression_line_rules();
    scratch_folder dir;
    for (handout_format format : {handout_format::markdown, handout_format::html})
        for (handout_kind kind : {handout_kind::key, handout_kind::worksheet}) {
            SCOPED_TRACE(std::to_string(int(format)) + " " + std::to_string(int(kind)));
            handout h;
            h.format = format;
            h.kind = kind;
            read_from_memory(text.data(), text.size());
            int fd = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(write_steps(fd, h), 0);
            close(fd);
            std::ifstream in(dir / "out", std::ios::binary);
            std::stringstream written;
            written << in.rdbuf();
            read_from_memory(text.data(), text.size());
            handed.clear();
            pieces = 0;
            EXPECT_EQ(write_steps_to(collect, h), 0);
            EXPECT_EQ(handed, written.str());
            EXPECT_GT(pieces, 4); // the writer's buffer filled several times
            // 8 exercises each time the lines repeat.
            EXPECT_NE(handed.find("Exercise 1600: "), std::string::npos);
            EXPECT_EQ(handed.find("Exercise 1601: "), std::string::npos);
        }
}

} // namespace
