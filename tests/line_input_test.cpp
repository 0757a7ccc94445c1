// The line input reading files in turn, in this process.
#include "console/input/line_input.h"
#include "console/model/screen.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

// Files as editors save them: a UTF-8 byte-order mark at the start of a
// file is skipped, one elsewhere is a line's bytes; a file that starts with
// a UTF-16 mark is not read and is reported, and the next one is read.
TEST_F(line_input_files, ByteOrderMarksAtTheStartOfAFile) {
    const std::string bom = "\xEF\xBB\xBF";
    std::string one = dir.file("one", bom + "a+b\r\n" + bom + "c\n");
    std::string mark_alone = dir.file("alone", bom);
    std::string le = dir.file("le", std::string("\xFF\xFE(\0a\0)\0\n\0", 10));
    std::string be = dir.file("be", std::string("\xFE\xFF\0x\0\n", 6));
    std::string two = dir.file("two", bom + "d");
    const char *names[] = {one.c_str(), le.c_str(), mark_alone.c_str(), be.c_str(), two.c_str()};
    read_from_files(names, 5, note_failure);
    EXPECT_EQ(lines(read_line), (std::vector<std::string>{"a+b", bom + "c", "d"}));
    EXPECT_EQ(failures,
              (std::vector<std::pair<std::string, int>>{{le, input_utf16}, {be, input_utf16}}));
    EXPECT_NE(std::string(input_error_message(input_utf16)).find("save it as UTF-8"),
              std::string::npos);
    EXPECT_EQ(std::string(input_error_message(ENOENT)), strerror(ENOENT));
    // From memory, as the page gives its lines.
    const std::string text = bom + "e\nf\n";
    read_from_memory(text.data(), text.size());
    EXPECT_EQ(lines(read_line), (std::vector<std::string>{"e", "f"}));
}

// A NUL inside a line is kept as the rules say, and the reader says where
// it stood; a byte kept so that was no NUL is not marked.
TEST_F(line_input_files, NulsAreMarkedWhereTheyStood) {
    set_line_rules({[](char c) { return c == ' '; }, '\x7f'});
    const std::string text =
        std::string("a\0+\x7f\0\nb\n", 8) + std::string(300, 'c') + '\0' + "\n";
    read_from_memory(text.data(), text.size());
    char s[400];
    line_info info;
    ASSERT_TRUE(read_line(s, sizeof s, &info));
    EXPECT_EQ(std::string(s), "a\x7f+\x7f\x7f");
    std::vector<bool> marks;
    for (int i = 0; i < 6; i++) marks.push_back(kept_as_nul(i));
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false, false, true, false}));
    ASSERT_TRUE(read_line(s, sizeof s, &info));
    EXPECT_FALSE(kept_as_nul(1)) << "the marks are the line's own";
    ASSERT_TRUE(read_line(s, sizeof s, &info));
    EXPECT_FALSE(kept_as_nul(300)) << "past the bytes it marks";
    set_line_rules({[](char c) { return c == ' '; }, '?'});
}

} // namespace
