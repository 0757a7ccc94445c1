// The line input reading files in turn, in this process.
#include "console/input/line_input.h"
#include "console/model/screen.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, int>> failures;

void note_failure(const char *name, int error) { failures.push_back({name, error}); }

// How many file descriptors this process has open.
int open_fds() {
    int n = 0;
    for (int fd = 0; fd < 1024; fd++)
        if (fcntl(fd, F_GETFD) != -1) n++;
    return n;
}

struct line_input_files : ::testing::Test {
    scratch_folder dir;
    void SetUp() override {
        failures.clear();
        screen_init();
    }
    // Every line that get reads, until it reports the end of input.
    std::vector<std::string> lines(char *(*get)(char *, int, line_info *)) {
        std::vector<std::string> r;
        char s[80];
        line_info info;
        while (get(s, sizeof s, &info)) r.push_back(s);
        return r;
    }
};

TEST_F(line_input_files, InTurnJoinedAndClosedWithFailuresReported) {
    std::string one = dir.file("one", "a\nb"), two = dir.file("two", "c\n\nd");
    std::string missing = dir / "missing";
    const char *names[] = {one.c_str(), missing.c_str(), two.c_str(), dir.path.c_str(),
                           one.c_str()};
    int fds = open_fds();
    read_from_files(names, 5, note_failure);
    EXPECT_EQ(lines(read_line), (std::vector<std::string>{"a", "bc", "", "da", "b"}));
    EXPECT_EQ(failures,
              (std::vector<std::pair<std::string, int>>{{missing, ENOENT}, {dir.path, EISDIR}}));
    EXPECT_EQ(open_fds(), fds) << "every file is closed at its end";
}

TEST_F(line_input_files, AFileThatIsTheKeyboardIsTyped) {
    int keyboard = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(keyboard, 0);
    grantpt(keyboard), unlockpt(keyboard);
    std::string tty = ptsname(keyboard);
    int tty_fd = open(tty.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(tty_fd, 0);
    // Two lines are typed each time the keyboard's turn comes.
    static int typed_count;
    typed_count = 0;
    read_typed_lines(tty_fd, [](char *s, int, line_info *info) -> char * {
        if (++typed_count % 3 == 0) return nullptr;
        s[0] = typed_count % 3 == 1 ? 't' : 'u', s[1] = 0;
        *info = {1, false};
        return s;
    });
    std::string one = dir.file("one", "a\nb"), two = dir.file("two", "c\n");
    const char *names[] = {one.c_str(), tty.c_str(), two.c_str(), tty.c_str()};
    read_from_files(names, 4, note_failure);
    // The line left open before the keyboard's turn ends there.
    EXPECT_EQ(lines(file_line), (std::vector<std::string>{"a", "b", "t", "u", "c", "t", "u"}));
    EXPECT_EQ(failures.size(), 0u);
    // The typed lines are not echoed again: only "a", "b" and "c" are.
    char row[cols];
    EXPECT_EQ(std::string(row, size_t(row_text(1, row))), "abc");
    read_typed_lines(-1, nullptr);
    close(tty_fd), close(keyboard);
}

} // namespace
