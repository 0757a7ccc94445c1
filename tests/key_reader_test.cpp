// The key reader: bytes into key presses.
#include "console/term/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first key press that a key_bytes makes of the bytes of in, read at
// once, with the pause after them over or not: its code, or -1 when there is
// none yet, and the bytes it is made of. The byte that ends a press and
// begins the next sequence (the ESC after a string) is the next press's.
struct first_press {
    int key;
    size_t used;
};
first_press first_press_of(const std::string &in, bool pause_over) {
    key_bytes k;
    size_t room;
    in.copy(reinterpret_cast<char *>(k.room(&room)), in.size());
    k.added(in.size());
    int key = k.next(pause_over);
    if (key < 0) return {-1, 0};
    return {key, k.pos - (k.in_sequence() ? 1 : 0)};
}

TEST(key_reader, Parse) {
    const struct {
        std::string in;
        bool pause_over;
        int key;
        size_t used;
    } cases[] = {
        {"a", false, 'a', 1},
        {"ab", false, 'a', 1},
        {"\x03", false, 3, 1},
        {"\xe9", false, 0xe9, 1},
        {"\x1b[A", false, key_up, 3}, // the arrows, named
        {"\x1b[B", false, key_down, 3},
        {"\x1b[C", false, key_right, 3},
        {"\x1b[D", false, key_left, 3},
        {"\x1b[Dx", false, key_left, 3},
        {"\x1bOD", false, key_left, 3}, // in the application cursor mode
        {"\x1bOA", false, key_up, 3},
        {"\x1b[E", false, key_sequence, 3}, // the centre of the keypad
        {"\x1b[1D", false, key_sequence, 4},
        {"\x1b[1;2D", false, key_sequence, 6}, // Shift-Left
        {"\x1bO2D", false, key_sequence, 4},
        {"\x1b\x1bOD", false, key_sequence, 4},   // Alt-Left
        {"\x1bOP", false, key_sequence, 3},       // F1
        {"\x1bO5P", false, key_sequence, 4},      // Ctrl-F1, an SS3 with a parameter
        {"\x1b[15~", false, key_sequence, 5},     // F5
        {"\x1b[1;5C", false, key_sequence, 6},    // Ctrl-Right
        {"\x1b[[A", false, key_sequence, 4},      // F1 of a console that sends ESC [ [ A
        {"\x1b[[E", false, key_sequence, 4},      // its F5
        {"\x1b\x1b[A", false, key_sequence, 4},   // Alt with an arrow
        {"\x1b\x1b\x1b", false, key_sequence, 2}, // Alt-Escape; the third begins a key
        {"\x1bx", false, key_sequence, 2},        // Alt-x
        {"\x1b]11;rgb:0000/0000/0000\x07", false, key_sequence, 24}, // OSC, BEL
        {"\x1b]11;?\x1b\\x", false, key_sequence, 8},                // OSC, ST
        {"\x1bP1$r0m\x1b\\", false, key_sequence, 9},                // DCS
        // A string that another sequence cuts was typed: Alt-], then its bytes.
        {"\x1b]0;t\x1b[D", false, key_sequence, 2},
        {"\x1bPa", false, key_sequence, 2},      // Alt-Shift-P, then a key no reply begins with
        {"\x1b]a", false, key_sequence, 2},      // Alt-], the same
        {"\x1bP\x1bP", false, key_sequence, 2},  // a held Alt-Shift-P
        {"\x1b[M !\"x", false, key_sequence, 6}, // an X10 mouse report
        {"\x1b[M\xe0\x1b!x", false, key_sequence, 6}, // its bytes may be any
        {"\x1b[1M", false, key_sequence, 4},          // M after a parameter ends a sequence
        {"\x1b", false, -1, 0},                       // more may come
        {"\x1b[1;", false, -1, 0},
        {"\x1bO", false, -1, 0},
        {"\x1b[[", false, -1, 0},
        {"\x1b]11;rgb:00", false, -1, 0},
        {"\x1bP", false, -1, 0},
        {"\x1b[M !", false, -1, 0},
        {"\x1b", true, 0x1b, 1}, // a lone Escape
        {"\x1b[1;", true, key_sequence, 4},
        {"\x1b]11;rgb:00", true, key_sequence, 2}, // not ended before the pause: typed
        {"\x1bP", true, key_sequence, 2},          // Alt-Shift-P alone
        {"\x1b[1\x01", false, key_sequence, 3},    // malformed: the stray byte is a key of its own
        {"\x1b[1\x1b[A", false, key_sequence, 3},
        {"\x1b[\x01", false, key_sequence, 2}, // cut before its final byte: no arrow
    };
    for (const auto &c : cases) {
        first_press p = first_press_of(c.in, c.pause_over);
        EXPECT_EQ(p.key, c.key) << testing::PrintToString(c.in);
        EXPECT_EQ(p.used, c.used) << testing::PrintToString(c.in);
    }
}

// Feeds the pieces to a key_bytes, each as one read, and returns the keys it
// gives; the pause comes only after the last piece.
std::vector<int> keys_of(const std::vector<std::string> &pieces) {
    key_bytes k;
    std::vector<int> got;
    for (const std::string &piece : pieces) {
        for (size_t at = 0; at < piece.size();) {
            size_t room;
            unsigned char *to = k.room(&room);
            size_t n = std::min(room, piece.size() - at);
            piece.copy(reinterpret_cast<char *>(to), n, at);
            k.added(n);
            at += n;
            for (int key; (key = k.next(false)) >= 0;) got.push_back(key);
        }
    }
    for (int key; (key = k.next(true)) >= 0;) got.push_back(key);
    return got;
}

TEST(key_reader, SequencesInPiecesAndOfAnyLength) {
    const int seq = key_sequence;
    const struct {
        const char *what;
        std::vector<std::string> pieces;
        std::vector<int> keys;
    } cases[] = {
        {"an arrow in three reads", {"\x1b", "[", "D"}, {key_left}},
        {"an arrow, then a letter", {"\x1b[", "Cb"}, {key_right, 'b'}},
        // No reply is cut by an arrow: what came before it was typed.
        {"a string cut by an arrow after its ESC",
         {"\x1b]0;t\x1b", "[D"},
         {seq, '0', ';', 't', key_left}},
        {"Alt-Escape, then an arrow", {"\x1b\x1b\x1b", "[D"}, {seq, key_left}},
        {"a split OSC reply",
         {"\x1b]11;rgb:", "0000/0000/0000",
          "\x07"
          "a"},
         {seq, 'a'}},
        {"ST split after its ESC", {"\x1bP1$r0m\x1b", "\\a"}, {seq, 'a'}},
        {"a control sequence of 10,000 bytes",
         {"\x1b[", std::string(10000, '1'), "~z"},
         {seq, 'z'}},
        {"a string of 10,000 bytes", {"\x1b]", std::string(10000, '1'), "\x07z"}, {seq, 'z'}},
        // Longer than the buffer, a string is a reply past doubt, even without its end.
        {"a string longer than the buffer, cut by a pause",
         {"\x1b]1" + std::string(5000, 'x')},
         {seq}},
        {"Alt-] and Alt-Shift-P, then typing",
         {"\x1b]", "a", "+", "\x1bP", "b"},
         {seq, 'a', '+', seq, 'b'}},
        {"Alt-] then digits, a reply's start but no reply's end",
         {"\x1b]", "1", "+", "2"},
         {seq, '1', '+', '2'}},
        {"a held Alt-Shift-P", {"\x1bP\x1bP\x1bP"}, {seq, seq, seq}},
        {"a DCS reply cut by an arrow was typed",
         {"\x1bP1$r", "0m\x1b[A"},
         {seq, '1', '$', 'r', '0', 'm', key_up}},
        {"a string cut at a pause after ESC", {"\x1b]0;", "\x1b"}, {seq, '0', ';', 0x1b}},
        {"Alt-Alt-], then typing", {"\x1b\x1b]a"}, {seq, 'a'}},
        {"an X10 mouse report in pieces", {"\x1b[", "M", " !", "\"x"}, {seq, 'x'}},
        {"a lone Escape, taken at the pause", {"a\x1b"}, {'a', 0x1b}},
        {"a started sequence, taken at the pause", {"\x1b[1;"}, {seq}},
        {"keys after keys", {"ab\r"}, {'a', 'b', '\r'}},
    };
    for (const auto &c : cases) EXPECT_EQ(keys_of(c.pieces), c.keys) << c.what;
}

// A read that fills the buffer may end inside a sequence: its rest, in the
// next read, still belongs to it.
TEST(key_reader, SequenceAcrossTheEndOfAFullBuffer) {
    const size_t before = sizeof key_bytes::b - 2;
    std::vector<int> want(before, 'a');
    want.push_back(key_left);
    want.push_back('b');
    EXPECT_EQ(keys_of({std::string(before, 'a') + "\x1b[Db"}), want);
}

TEST(key_reader, DropForgetsAStartedSequence) {
    key_bytes k;
    size_t room;
    unsigned char *to = k.room(&room);
    to[0] = 0x1b, to[1] = '[';
    k.added(2);
    EXPECT_EQ(k.next(false), -1);
    EXPECT_TRUE(k.in_sequence());
    k.drop();
    EXPECT_FALSE(k.in_sequence());
    to = k.room(&room);
    to[0] = 'A';
    k.added(1);
    EXPECT_EQ(k.next(false), 'A');
}

} // namespace
