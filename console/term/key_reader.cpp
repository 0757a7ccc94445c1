#include "console/term/key_reader.h"

#include <cstring>

namespace {

constexpr unsigned char esc = 0x1b;

// Parameter and intermediate bytes of a sequence, and its final bytes.
bool inside_byte(unsigned char c) { return c >= 0x20 && c <= 0x3f; }
bool final_byte(unsigned char c) { return c >= 0x40 && c <= 0x7e; }

// The arrows' final bytes, A to D, in the order of their key codes.
static_assert(key_down == key_up + 1 && key_right == key_up + 2 && key_left == key_up + 3);

bool string_introducer(unsigned char c) {
    return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

// Whether a reply in a string of introducer can begin with c: an OSC reply
// with its number, a DCS reply with its parameters (1$r, >|, ...); the
// others with any printable byte.
bool reply_start(unsigned char introducer, unsigned char c) {
    if (introducer == ']') return c >= '0' && c <= '9';
    if (introducer == 'P') return inside_byte(c);
    return c >= 0x20 && c <= 0x7e;
}

} // namespace

int key_parser::feed(unsigned char c, bool *taken) {
    *taken = true;
    switch (state) {
    case key_state::ground:
        if (c != esc) return c;
        state = key_state::escape;
        return -1;
    case key_state::escape:
    case key_state::alt_escape:
        if (c == '[' || c == 'O') {
            alt = state == key_state::alt_escape;
            state = c == '[' ? key_state::csi : key_state::ss3, fresh = true;
            return -1;
        }
        if (string_introducer(c)) {
            state = key_state::string_start, introducer = c;
            return -1;
        }
        if (c == esc && state == key_state::escape) {
            state = key_state::alt_escape;
            return -1;
        }
        state = key_state::ground;
        // A third ESC begins the next key press.
        if (c == esc) *taken = false;
        return key_sequence; // Alt with a key
    case key_state::csi:
        if (c == '[' && fresh) {
            state = key_state::csi_bracket;
            return -1;
        }
        if (c == 'M' && fresh) { // X10 mouse: button, column, row follow
            state = key_state::mouse, mouse_left = 3;
            return -1;
        }
        if (inside_byte(c)) {
            fresh = false;
            return -1;
        }
        break;
    case key_state::csi_bracket:
        if (c >= 0x20 && c <= 0x7e) {
            state = key_state::ground;
            return key_sequence;
        }
        break;
    case key_state::ss3:
        // Some terminals put a modifier parameter in: ESC O 5 P.
        if (inside_byte(c)) {
            fresh = false;
            return -1;
        }
        break;
    case key_state::mouse:
        // Any byte: large coordinates go past ASCII.
        if (--mouse_left > 0) return -1;
        state = key_state::ground;
        return key_sequence;
    case key_state::string_start:
        if (reply_start(introducer, c)) {
            state = key_state::string;
            return -1;
        }
        state = key_state::ground;
        *taken = false;
        return key_sequence; // Alt with the introducer's key; c is typed
    case key_state::string:
        if (c == 0x07) { // BEL ends an OSC string as ST does
            state = key_state::ground;
            return key_sequence;
        }
        if (c == esc) state = key_state::string_escape;
        return -1;
    case key_state::string_escape:
        if (c == '\\') {
            state = key_state::ground;
            return key_sequence;
        }
        // Any other byte after ESC ends the string and begins a sequence.
        state = key_state::escape;
        *taken = false;
        return key_sequence;
    }
    // The end of a control sequence or of an SS3 sequence: at its final
    // byte, or before a byte that has no place in it, which counts on its own.
    // An arrow has nothing between its introducer and its final byte.
    state = key_state::ground;
    if (!final_byte(c)) {
        *taken = false;
        return key_sequence;
    }
    if (fresh && !alt && c >= 'A' && c <= 'D') return key_up + (c - 'A');
    return key_sequence;
}

int key_parser::finish() {
    if (state == key_state::ground) return -1;
    int k = state == key_state::escape ? esc : key_sequence;
    state = key_state::ground;
    return k;
}

bool key_bytes::keeping() const {
    // The ESCs and introducer that may begin a string are kept too.
    key_state s = parser.state;
    return string_kept || s == key_state::escape || s == key_state::alt_escape ||
           s == key_state::string_start;
}

void key_bytes::forget_before(size_t at) {
    if (at == 0) return;
    memmove(b, b + at, end - at);
    end -= at, pos -= at;
    press_start = press_start >= at ? press_start - at : 0;
}

unsigned char *key_bytes::room(size_t *n) {
    forget_before(keeping() ? press_start : pos);
    if (end == sizeof b && string_kept) {
        // A string as long as the buffer is no typing: it is taken whole
        // as it comes.
        string_kept = false;
        forget_before(pos);
    }
    *n = sizeof b - end;
    return b + end;
}

int key_bytes::typed_string() {
    pos = press_start + (b[press_start + 1] == esc ? 3 : 2);
    parser = {};
    string_kept = false;
    return key_sequence;
}

int key_bytes::next(bool pause_over) {
    while (pos < end) {
        if (parser.state == key_state::ground) press_start = pos;
        key_state was = parser.state;
        bool taken;
        int k = parser.feed(b[pos], &taken);
        if (taken) pos++;
        if (was == key_state::string_start && parser.state == key_state::string) string_kept = true;
        if (k < 0) continue;
        // A string cut by another sequence was no reply.
        if (was == key_state::string_escape && !taken && string_kept) return typed_string();
        string_kept = false;
        // The ESC that cut a string begins the next press.
        if (parser.state == key_state::escape) press_start = pos - 1;
        return k;
    }
    if (!pause_over) return -1;
    if (string_kept) return typed_string();
    return parser.finish();
}
