#include "console/term/key_reader.h"

#include <cstring>

namespace {

constexpr unsigned char esc = 0x1b;

// Parameter and intermediate bytes of a sequence, and its final bytes.
bool inside_byte(unsigned char c) { return c >= 0x20 && c <= 0x3f; }
bool final_byte(unsigned char c) { return c >= 0x40 && c <= 0x7e; }

// The arrows' final bytes, A to D, in the order of their key codes.
static_assert(key_down == key_up + 1 && key_right == key_up + 2 && key_left == key_up + 3);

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
        if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_') {
            state = key_state::string;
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

unsigned char *key_bytes::room(size_t *n) {
    if (pos > 0) {
        memmove(b, b + pos, end - pos);
        end -= pos, pos = 0;
    }
    *n = sizeof b - end;
    return b + end;
}

int key_bytes::next(bool pause_over) {
    while (pos < end) {
        bool taken;
        int k = parser.feed(b[pos], &taken);
        if (taken) pos++;
        if (k >= 0) return k;
    }
    return pause_over ? parser.finish() : -1;
}
