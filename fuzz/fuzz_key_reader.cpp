// Feeds the key reader bytes split by pauses, shorter or longer than the
// escape wait, in one of two ways the first byte of the input chooses.
//
// Keys: the input makes keys a keyboard sends (keyboard.h), each with the
// presses it must give, split anywhere by short pauses, with long pauses
// between keys and after every started sequence. The presses must be
// exactly the keys': no press made of bytes of two keys, every printable
// byte outside a sequence a key of its own, strings and sequences of any
// length one press each.
//
// Bytes: any bytes, with split points anywhere. Short pauses change nothing:
// the presses are those of the bytes fed whole, and those of the bytes read
// one at a time. A long pause ends what has started: the presses are those
// of the pieces between long pauses, each fed whole. Fed whole, nothing is
// lost: the presses' bytes, joined, are the input; a press that does not
// start with ESC is one byte, its code; one that does ends where its
// sequence ends, and is an arrow's named key exactly when it is an arrow.
#include "console/model/display.h"
#include "key_feed.h"
#include "keyboard.h"
#include "report.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The presses one a line, a run of equal ones on one line with its count.
std::string shown(const std::vector<press> &presses) {
    std::string t;
    int lines = 0;
    for (size_t i = 0, n; i < presses.size() && lines < 40; i += n, lines++) {
        for (n = 1; i + n < presses.size() && presses[i + n] == presses[i];) n++;
        t += "  " + std::to_string(presses[i].code) + " \"" + ::shown(presses[i].bytes) + "\"" +
             (n > 1 ? " x " + std::to_string(n) : "") + "\n";
    }
    if (lines == 40) t += "  and more\n";
    return t;
}

// The pieces one a line, with the pauses after them.
std::string shown(const std::vector<piece> &pieces) {
    std::string t;
    for (const piece &p : pieces)
        t += "  \"" + ::shown(p.bytes) + "\"" + (p.long_pause ? " then a long pause\n" : "\n");
    return t;
}

// Reports a fault with the input and both lists of presses; ends the run.
[[noreturn]] void fail(const std::string &what, const std::vector<piece> &pieces,
                       const std::vector<press> &got, const std::vector<press> &want,
                       const char *want_is = "expected") {
    fault("fuzz_key_reader", what,
          "input:\n" + shown(pieces) + "presses:\n" + shown(got) + want_is + ":\n" + shown(want));
}

// Checks the presses of the keys that the input makes (see the top).
void keys(byte_source &in) {
    std::vector<piece> pieces(1, {"", false});
    std::vector<press> want;
    while (in.more()) {
        sent_key k = keyboard::next(in);
        int split = in.byte();
        if (split & 1 && k.bytes.size() > 1) {
            size_t at = 1 + size_t(split >> 2) % (k.bytes.size() - 1);
            pieces.back().bytes += k.bytes.substr(0, at);
            pieces.push_back({k.bytes.substr(at), false});
        } else {
            pieces.back().bytes += k.bytes;
        }
        if (split & 2 || k.incomplete) {
            pieces.back().long_pause = true;
            pieces.push_back({"", false});
        }
        want.insert(want.end(), k.presses.begin(), k.presses.end());
    }
    std::vector<press> got = key_feed::of(pieces);
    if (got != want) fail("the presses are not the keys sent", pieces, got, want);
}

// Where the sequence at the start of s, an ESC, ends at the latest: after
// its final byte, the three bytes of a mouse report or its string
// terminator, or where it is cut by the start of the next sequence; at the
// end of s when s stops first.
size_t sequence_end(const std::string &s) {
    auto inside = [&](size_t i) { return s[i] >= 0x20 && s[i] <= 0x3f; };
    size_t n = s.size(), i = n > 1 && s[1] == 0x1b ? 2 : 1; // ESC ESC: Alt with a sequence
    if (i >= n) return n;
    if (s[i] == 0x1b) return i;                      // a third ESC begins the next key
    if (s[i] == '[' && i + 1 < n && s[i + 1] == '[') // a console function key
        return i + 2 < n && s[i + 2] >= 0x20 && s[i + 2] <= 0x7e ? i + 3 : i + 2;
    if (s[i] == '[' && i + 1 < n && s[i + 1] == 'M') return std::min(n, i + 5); // X10 mouse
    if (s[i] == '[' || s[i] == 'O') {
        for (i++; i < n && inside(i);) i++;
        return i < n && s[i] >= 0x40 && s[i] <= 0x7e ? i + 1 : i;
    }
    if (std::string("]PX^_").find(s[i]) == std::string::npos) return i + 1; // Alt with a key
    for (i++; i < n; i++) {
        if (s[i] == 0x07) return i + 1;
        if (s[i] == 0x1b) return i + 1 < n && s[i + 1] == '\\' ? i + 2 : i + 1 == n ? n : i;
    }
    return n;
}

// Checks the presses of the input's bytes, split where it says (see the
// top): a count of split points, two bytes each (where, and whether the
// pause is long), then the bytes.
void bytes(byte_source &in) {
    std::vector<std::pair<size_t, bool>> splits(size_t(in.byte() % 16));
    for (auto &s : splits) {
        int v = in.byte() << 8 | in.byte();
        s = {size_t(v >> 1), v & 1};
    }
    std::string data(reinterpret_cast<const char *>(in.p), size_t(in.end - in.p));
    for (auto &s : splits) s.first %= data.size() + 1;
    std::sort(splits.begin(), splits.end());

    std::vector<piece> pieces, shorts, whole = {{data, false}};
    size_t from = 0;
    for (auto [at, long_pause] : splits) {
        pieces.push_back({data.substr(from, at - from), long_pause});
        shorts.push_back({data.substr(from, at - from), false});
        from = at;
    }
    pieces.push_back({data.substr(from), false});
    shorts.push_back(pieces.back());

    std::vector<press> at_once = key_feed::of(whole);
    std::vector<press> got = key_feed::of(shorts);
    if (got != at_once) fail("short pauses changed the presses", shorts, got, at_once, "fed whole");
    std::vector<piece> bytewise;
    for (char c : data) bytewise.push_back({std::string(1, c), false});
    got = key_feed::of(bytewise);
    if (got != at_once)
        fail("a read of each byte changed the presses", whole, got, at_once, "fed whole");

    std::vector<press> want;
    std::string segment;
    for (const piece &p : pieces) {
        segment += p.bytes;
        if (!p.long_pause && &p != &pieces.back()) continue;
        std::vector<press> own = key_feed::of({{segment, false}});
        want.insert(want.end(), own.begin(), own.end());
        segment.clear();
    }
    got = key_feed::of(pieces);
    if (got != want)
        fail("a long pause does not end what has started", pieces, got, want,
             "each piece between long pauses fed whole");

    std::string joined;
    for (const press &p : at_once) {
        if (p.bytes.empty()) fail("a press of no bytes", whole, at_once, {});
        joined += p.bytes;
        bool esc = p.bytes[0] == 0x1b;
        if (!esc && (p.bytes.size() != 1 || p.code != (unsigned char)p.bytes[0]))
            fail("a press without ESC is not one byte", whole, at_once, {});
        if (esc && p.code != keyboard::code_of_sequence(p.bytes))
            fail("a press with ESC has the wrong code", whole, at_once, {});
        if (esc && p.bytes.size() > sequence_end(p.bytes))
            fail("a press holds bytes past the end of its sequence", whole, at_once, {});
    }
    if (joined != data) fail("bytes were lost", whole, at_once, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    byte_source in{data, data + size};
    if (in.byte() & 1)
        bytes(in);
    else
        keys(in);
    return 0;
}
