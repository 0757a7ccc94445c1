// The key reader: bytes into key presses.
#include "key_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(keys, Parse) {
    const struct {
        std::string in;
        bool done;
        int key;
        size_t used;
    } cases[] = {
        {"a", false, 'a', 1},
        {"ab", false, 'a', 1},
        {"\x03", false, 3, 1},
        {"\xe9", false, 0xe9, 1},
        {"\x1b[A", false, key_sequence, 3}, // arrow
        {"\x1b[Ax", false, key_sequence, 3},
        {"\x1bOP", false, key_sequence, 3},    // F1
        {"\x1b[15~", false, key_sequence, 5},  // F5
        {"\x1b[1;5C", false, key_sequence, 6}, // Ctrl-Right
        {"\x1bx", false, key_sequence, 2},     // Alt-x
        {"\x1b", false, -1, 1},                // more may come
        {"\x1b[1;", false, -1, 1},
        {"\x1bO", false, -1, 1},
        {"\x1b", true, 0x1b, 1}, // a lone Escape
        {"\x1b[1;", true, key_sequence, 4},
        {"\x1b[1\x01", false, key_sequence, 3}, // malformed: the stray byte is a key of its own
    };
    for (const auto &c : cases) {
        size_t used = 0;
        int k = parse_key(reinterpret_cast<const unsigned char *>(c.in.data()), c.in.size(), &used,
                          c.done);
        EXPECT_EQ(k, c.key) << testing::PrintToString(c.in);
        if (k >= 0) { EXPECT_EQ(used, c.used) << testing::PrintToString(c.in); }
    }
}

} // namespace
