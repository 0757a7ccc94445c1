// A keyboard as the key reader's rules see it: keys of every kind, made from
// a few bytes of the fuzzer's input, each with the key press it must give,
// or none when the rules drop it whole.
#pragma once

#include "display.h"
#include "key_feed.h"

#include <cstdint>
#include <string>
#include <vector>

// The fuzzer's input read one byte at a time; zeros once it is used up.
struct byte_source {
    const uint8_t *p, *end;
    bool more() const { return p < end; }
    int byte() { return p < end ? *p++ : 0; }
    // A number from lo to hi.
    int pick(int lo, int hi) { return lo + byte() % (hi - lo + 1); }
};

// What the keyboard sent for one key, and the key presses it must give:
// one, none when the rules drop it whole, two for a sequence cut by a byte
// that cannot be in it.
struct sent_key {
    std::string bytes;
    std::vector<press> presses;
    bool incomplete = false; // only the start of a sequence: a pause must follow
};

namespace keyboard {

// A byte of the control sequence parameters, 0-9 ; < = > ? and :.
inline char parameter(byte_source &in) { return char(0x30 + in.byte() % 16); }

// The bytes of a string that only a terminator ends: any byte but ESC, BEL
// and the C1 string terminator.
inline std::string string_body(byte_source &in, int n) {
    std::string s;
    for (int i = 0; i < n; i++) {
        int b = in.byte();
        s += char(b == 0x1b || b == 0x07 || b == 0x9c ? 'x' : b);
    }
    return s;
}

// The second byte of an Alt key: a printable byte that starts no other kind
// of sequence.
inline char alt_byte(byte_source &in) {
    char c = char(in.pick(32, 126));
    return std::string("[O]PX^_").find(c) == std::string::npos ? c : 'a';
}

// Makes the next key from the input.
inline sent_key next(byte_source &in) {
    sent_key k;
    auto one = [&](int code, const std::string &b) {
        k.bytes += b;
        k.presses.push_back({code, b});
    };
    auto sequence = [&](const std::string &b) { one(key_sequence, b); };
    auto dropped = [&](const std::string &b) { k.bytes = b; };
    switch (in.byte() % 16) {
    case 0:
    case 1: { // printable ASCII
        int c = in.pick(32, 126);
        one(c, std::string(1, char(c)));
        break;
    }
    case 2: { // a paste: a run of printable bytes, each a key
        int c = in.pick(32, 126);
        for (int i = in.pick(1, 255) * 8; i > 0; i--) one(c, std::string(1, char(c)));
        break;
    }
    case 3: { // a control byte but ESC, or DEL
        int c = in.pick(0, 32);
        c = c == 0x1b || c == 32 ? 0x7f : c;
        one(c, std::string(1, char(c)));
        break;
    }
    case 4: { // a byte of UTF-8 or of a code page
        int c = in.pick(128, 255);
        one(c, std::string(1, char(c)));
        break;
    }
    case 5: { // a control sequence
        std::string s = "\x1b[";
        for (int i = in.pick(0, 6); i > 0; i--) s += parameter(in);
        for (int i = in.pick(0, 4) / 4; i > 0; i--) s += char(in.pick(0x20, 0x2f));
        char f = char(in.pick(0x40, 0x7e));
        sequence(s + (f == '[' ? '~' : f));
        break;
    }
    case 6: sequence(std::string("\x1bO") + char(in.pick(0x40, 0x7e))); break; // SS3: F1-F4
    case 7: sequence(std::string("\x1b") + alt_byte(in)); break;               // Alt with a key
    case 8: sequence(std::string("\x1b[[") + char(in.pick('A', 'E'))); break;  // console F1-F5
    case 9: {                                                                  // Alt with an arrow
        std::string s = "\x1b\x1b[";
        for (int i = in.pick(0, 3); i > 0; i--) s += parameter(in);
        sequence(s + char(in.pick('A', 'D')));
        break;
    }
    case 10: // an operating system command, ended by BEL or ST
        dropped("\x1b]" + string_body(in, in.pick(0, 40)) + (in.byte() & 1 ? "\a" : "\x1b\\"));
        break;
    case 11: // a device control string, ended by ST
        dropped("\x1bP" + string_body(in, in.pick(0, 40)) + "\x1b\\");
        break;
    case 12: { // a control sequence too long to be a key
        std::string s = "\x1b[";
        int n = 4096 + in.pick(0, 255) * 16;
        while (int(s.size()) < n) s += in.byte() & 1 ? ';' : '1';
        dropped(s + '~');
        break;
    }
    case 13: { // a long control sequence that still is a key
        std::string s = "\x1b[";
        for (int i = in.pick(0, 255) * 15; i > 0; i--) s += parameter(in);
        sequence(s + 'u');
        break;
    }
    case 14: { // the start of a sequence, then a pause
        static const char *const starts[] = {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\x1b[["};
        std::string s = starts[in.pick(0, 4)];
        one(s == "\x1b" ? 0x1b : key_sequence, s);
        k.incomplete = true;
        break;
    }
    default: { // a control sequence cut by a byte that cannot be in it
        std::string s = "\x1b[";
        for (int i = in.pick(0, 6); i > 0; i--) s += parameter(in);
        sequence(s);
        int c = in.pick(0, 160);
        c = c < 32 ? (c == 0x1b ? 0 : c) : c + 95; // a control byte, or DEL and above
        one(c, std::string(1, char(c)));           // the stray byte is a key of its own
    }
    }
    return k;
}

} // namespace keyboard
