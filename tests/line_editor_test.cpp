// The line editor on its own: key presses in, the line, what it tells of the
// line, the bells and the echo on the screen model out.
#include "console/editor/line_editor.h"
#include "console/model/conio.h"
#include "console/model/screen.h"
#include "tests/support/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// scripted_key and count_bell take no arguments, so the script, the position in it and the count
// of bells are kept here, outside edit, which sets all three anew for each line.
std::vector<int> script; // the keys to give, then Enter
size_t next_in_script = 0;
int bells = 0;

// Past the end of the script each further call gives Enter, so a script need not end its line
// itself.
int scripted_key() { return next_in_script < script.size() ? script[next_in_script++] : '\r'; }
void count_bell() { bells++; }

// The keys of a string, one per byte.
std::vector<int> keys(const std::string &s) {
    std::vector<int> k;
    // Taken as unsigned char, a byte such as \xc3 becomes the key 195; a plain char may be signed
    // and would make it negative.
    for (unsigned char c : s) k.push_back(c);
    return k;
}
// Lets a case put keys that are no single byte, such as key_sequence, between typed strings.
std::vector<int> operator+(std::vector<int> a, const std::vector<int> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// When input ended, line is empty, len is -1 and tail is false, whatever edit_line left behind.
struct edited {
    bool ended; // input ended: nullptr
    std::string line;
    long len;
    bool tail;
    int bells;
    std::string row3, row4; // the echo, from column 20 of row 3
};

edited edit(const std::vector<int> &k) {
    screen_init();
    gotoxy(20, 3);
    script = k, next_in_script = 0, bells = 0;
    // Room for 79 bytes and the ending zero, which is where the limit in the cases comes from.
    char s[80];
    // Starts at a length no line can have, so that a call that leaves info alone shows up as -1.
    line_info info{-1, false};
    char *r = edit_line(s, sizeof s, &info, scripted_key, count_bell);
    std::string row3 = text(scr, 3);
    // s has no initial value, so it is read only when a line came back. The start of substr is
    // held to the row's size, because substr throws when it lies past the end.
    return {r == nullptr,   r ? s : "", r ? info.len : -1,
            r && info.tail, bells,      row3.substr(std::min(row3.size(), size_t(19))),
            text(scr, 4)};
}

TEST(line_editor, Lines) {
    const std::string a79(79, 'a');
    // len counts the bytes past the limit too, while line holds 79 at most: 79 + 6 typed bytes
    // give len 85 and 6 bells. tail is true only if something other than blanks lies past the
    // limit. The echo starts at column 20, so 61 bytes fit on row 3 and the other 18 go to row 4.
    // Literals are split after \x15 because a following d would be read as part of the escape.
    const struct {
        const char *what;
        std::vector<int> keys;
        std::string line;
        long len;
        bool tail;
        int bells;
        std::string row3, row4;
    } cases[] = {
        {"a short line", keys("a+b"), "a+b", 3, false, 0, "a+b", ""},
        {"79 bytes fill the line", keys(a79), a79, 79, false, 0, a79.substr(0, 61), a79.substr(61)},
        {"85 bytes: 6 counted, not kept", keys(a79 + "bbbbbb"), a79, 85, true, 6, a79.substr(0, 61),
         a79.substr(61)},
        {"blanks past the limit", keys(a79 + " \t "), a79, 82, false, 3, a79.substr(0, 61),
         a79.substr(61)},
        {"Backspace takes back every byte past the limit", keys(a79 + "bbbbbb\x7f"), a79, 79, false,
         6, a79.substr(0, 61), a79.substr(61)},
        {"and then the last shown", keys(a79 + "bb\x7f\x7f"), a79.substr(0, 78), 78, false, 2,
         a79.substr(0, 61), a79.substr(61, 17)},
        {"a two-byte character", keys("x\xc3\xa9\x7f"), "x", 1, false, 0, "x", ""},
        {"a three-byte character", keys("x\xe2\x82\xac\x7f"), "x", 1, false, 0, "x", ""},
        {"a four-byte character", keys("x\xf0\x9f\x98\x80\x7f"), "x", 1, false, 0, "x", ""},
        {"a character cut short", keys("x\xe2\x82\x7f"), "x", 1, false, 0, "x", ""},
        {"a stray continuation byte", keys("x\x80\x7f"), "x", 1, false, 0, "x", ""},
        {"a lead byte alone", keys("x\xc3\x7f"), "x", 1, false, 0, "x", ""},
        {"a character cut by the limit", keys(a79.substr(1) + "\xc3\xa9\x7f\x7f"),
         a79.substr(0, 78), 78, false, 1, a79.substr(0, 61), a79.substr(61, 17)},
        {"Ctrl-U clears the line",
         keys("abc\x15"
              "d"),
         "d", 1, false, 0, "d", ""},
        {"Ctrl-U clears what is past the limit",
         keys(a79 + "b\x15"
                    "d"),
         "d", 1, false, 1, "d", ""},
        {"Ctrl-D on a line that holds something", keys("a\x04"), "a", 1, false, 0, "a", ""},
        {"keys that mean nothing here",
         keys("a") + std::vector<int>{key_sequence, 1, 0x1b} + keys("b"), "ab", 2, false, 0, "ab",
         ""},
        {"a tab, kept and shown as a blank", keys("a\tb"), "a\tb", 3, false, 0, "a b", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        edited e = edit(c.keys);
        EXPECT_FALSE(e.ended);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.len, c.len);
        EXPECT_EQ(e.tail, c.tail);
        EXPECT_EQ(e.bells, c.bells);
        EXPECT_EQ(e.row3, c.row3);
        EXPECT_EQ(e.row4, c.row4);
    }
}

TEST(line_editor, CtrlDOnAnEmptyLineEndsInput) {
    EXPECT_TRUE(edit(keys("\x04")).ended);
    EXPECT_TRUE(edit(keys("ab\x7f\x7f\x04")).ended);
    // The 80th byte is past the limit and Ctrl-U must drop it as well, or the line would not count
    // as empty.
    EXPECT_TRUE(edit(keys(std::string(80, 'a') + "\x15\x04")).ended);
    EXPECT_FALSE(edit(keys(std::string(80, 'a') + "\x04")).ended) << "bytes past the limit";
}

} // namespace
