// A keyboard as the key reader's rules see it: keys of every kind, made from
// a few bytes of the fuzzer's input, each with the key presses it must give.
#pragma once

#include "byte_source.h"
#include "console/model/display.h"
#include "key_feed.h"

#include <string>
#include <vector>

// What the keyboard sent for one key, and the key presses it must give:
// one, or two for a sequence cut short by a byte that cannot be in it or by
// the start of another sequence.
struct sent_key {
    std::string bytes;
    std::vector<press> presses;
    bool incomplete = false; // only the start of a sequence: a pause must follow
};

namespace keyboard {

// The code of the press made of the bytes b, which start with ESC: the
// Escape key alone; an arrow, ESC [ or ESC O and A to D with nothing
// between, is a named key; any other is key_sequence.
inline int code_of_sequence(const std::string &b) {
    if (b.size() == 1) return 0x1b;
    if (b.size() == 3 && (b[1] == '[' || b[1] == 'O') && b[2] >= 'A' && b[2] <= 'D')
        return key_up + (b[2] - 'A');
    return key_sequence;
}

// A parameter or intermediate byte of a sequence, 0x20-0x3f.
inline char inside(byte_source &in) { return char(0x20 + in.byte() % 32); }

// A byte that can stand neither inside a sequence nor at its end: a control
// byte but ESC, DEL, or a byte past ASCII.
inline char stray(byte_source &in) {
    int c = in.pick(0, 160);
    return char(c < 32 ? (c == 0x1b ? 0 : c) : c + 95);
}

// The body of a string, ended only by its terminator: any byte but ESC and
// BEL.
inline std::string string_body(byte_source &in, int n) {
    std::string s;
    for (int i = 0; i < n; i++) {
        int b = in.byte();
        s += char(b == 0x1b || b == 0x07 ? 'x' : b);
    }
    return s;
}

// A byte that a reply in a string of the introducer can begin with: a digit
// for OSC, a parameter byte for DCS, any printable byte for the others.
inline char reply_start(byte_source &in, char introducer) {
    if (introducer == ']') return char(in.pick('0', '9'));
    if (introducer == 'P') return char(in.pick(0x20, 0x3f));
    return char(in.pick(0x20, 0x7e));
}

// The key after ESC in an Alt key: any byte that begins no other kind of
// sequence.
inline char alt_byte(byte_source &in) {
    int c = in.byte();
    return std::string("\x1b[O]PX^_").find(char(c)) == std::string::npos ? char(c) : 'a';
}

// Makes the next key from the input.
inline sent_key next(byte_source &in) {
    sent_key k;
    auto one = [&](int code, const std::string &b) {
        k.bytes += b;
        k.presses.push_back({code, b});
    };
    auto sequence = [&](const std::string &b) { one(code_of_sequence(b), b); };
    auto parameters = [&](std::string s, int most) {
        for (int i = in.pick(0, most); i > 0; i--) s += inside(in);
        return s;
    };
    switch (in.byte() % 17) {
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
    case 5: { // a control sequence: cursor keys, editing keys, function keys
        char f = char(in.pick(0x40, 0x7e));
        std::string s = parameters("\x1b[", 6);
        if (s.size() == 2 && f == 'M') { // an X10 mouse report: three bytes of any value
            for (int i = 0; i < 3; i++) s += char(in.byte());
            sequence("\x1b[M" + s.substr(2));
        } else {
            sequence(s + (f == '[' && s.size() == 2 ? '~' : f));
        }
        break;
    }
    case 6: sequence(parameters("\x1bO", 2) + char(in.pick(0x40, 0x7e))); break; // SS3
    case 7: sequence(std::string("\x1b") + alt_byte(in)); break;                 // Alt with a key
    case 8: sequence(std::string("\x1b[[") + char(in.pick(0x20, 0x7e))); break;  // console F1-F5
    case 9: { // Alt with a sequence: a cursor key, F1-F4, a console function key
        int kind = in.pick(0, 2);
        if (kind == 2)
            sequence("\x1b\x1b[[" + std::string(1, char(in.pick('A', 'E'))));
        else
            sequence("\x1b\x1b" + parameters(kind ? "[" : "O", 3) + char(in.pick('A', 'D')));
        break;
    }
    case 10: { // a reply in a string a terminator ends: OSC, DCS, SOS, PM or APC
        static const char introducer[] = "]PX^_";
        char intro = introducer[in.pick(0, 4)];
        std::string alt = std::string("\x1b") + intro;
        std::string body = reply_start(in, intro) + string_body(in, in.pick(0, 40));
        int end = in.pick(0, 3);
        if (end == 2) { // cut short by the next sequence: typed, Alt with the introducer
            sequence(alt);
            for (char c : body) one((unsigned char)c, std::string(1, c));
            sequence("\x1b[A");
        } else if (end == 3) { // Alt with the introducer, then a key no reply begins with
            sequence(alt);
            char c = stray(in);
            one((unsigned char)c, std::string(1, c));
        } else {
            sequence(alt + body + (end ? "\a" : "\x1b\\"));
        }
        break;
    }
    case 11: { // a control sequence longer than the reader's buffer
        std::string s = "\x1b[";
        for (int i = 4096 + in.pick(0, 255) * 16; i > 0; i--) s += in.byte() & 1 ? ';' : '1';
        sequence(s + '~');
        break;
    }
    case 12: sequence(parameters("\x1b[", 255) + '~'); break; // a long sequence
    case 13: { // the start of a sequence, then a pause
        static const char *const starts[] = {
            "\x1b",  "\x1b[", "\x1b[1;",  "\x1bO",     "\x1b[[",    "\x1bO5", "\x1bP",   "\x1b]",
            "\x1bX", "\x1b_", "\x1b\x1b", "\x1b\x1b[", "\x1b\x1b]", "\x1b[M", "\x1b[M !"};
        std::string s = starts[in.pick(0, 14)];
        one(code_of_sequence(s), s);
        k.incomplete = true;
        break;
    }
    case 15: { // a string not ended before a pause: typed, Alt with its introducer
        bool cut_at_esc = in.byte() & 1;
        sequence("\x1b]");
        for (char c : std::string("0;title")) one((unsigned char)c, std::string(1, c));
        if (cut_at_esc) one(0x1b, "\x1b"); // a lone ESC, taken at a pause of its own
        k.incomplete = true;
        break;
    }
    case 14: { // a sequence cut by a byte that cannot be in it, a key of its own
        static const char *const starts[] = {"\x1b[", "\x1bO", "\x1b[["};
        std::string s = starts[in.pick(0, 2)];
        sequence(s == "\x1b[[" ? s : parameters(s, 4));
        char c = stray(in);
        one((unsigned char)c, std::string(1, c));
        break;
    }
    default: // a sequence cut by the start of the next
        sequence(parameters(in.byte() & 1 ? "\x1b[" : "\x1bO", 4));
        sequence("\x1b[B");
    }
    return k;
}

} // namespace keyboard
