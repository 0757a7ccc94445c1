// The key reader: the bytes a keyboard sends, split into key presses.
//
// A key that sends several bytes is one key press, whatever its length and
// however its bytes arrive: an escape sequence (CSI, SS3, the
// ESC [ [ A that some consoles send for F1), Alt with a key or with a sequence (ESC before
// it), an X10 mouse report (ESC [ M and three bytes), and a string a
// terminal sends back (OSC, DCS, SOS, PM, APC, up to its string terminator).
// None of its bytes is taken as a key of its own. The arrows, as terminals
// send them in either cursor mode (ESC [ A, ESC O A), are the named keys of
// display.h; every other such key is key_sequence.
//
// A keyboard never sends a string: ESC with a string's introducer (Alt-], or
// Alt-Shift-P for DCS) is Alt with that key unless what follows is a reply's
// start. A reply comes whole, up to its terminator; when it is not ended so
// (a pause comes first, or another sequence), it was typed after all, and its
// bytes are read again as typed keys.
#pragma once

#include "console/model/display.h"

#include <cstddef>

// Where the reader stands inside the bytes of one key press.
enum class key_state : unsigned char {
    ground,        // between key presses
    escape,        // after ESC
    alt_escape,    // after ESC ESC: Alt with an escape sequence
    csi,           // in a control sequence, ESC [ and its parameters
    csi_bracket,   // after ESC [ [: one more byte, a console's function key
    ss3,           // after ESC O
    mouse,         // after ESC [ M: the three bytes of a mouse report
    string_start,  // after ESC and a string's introducer: ] P X ^ _
    string,        // in a string: OSC, DCS, SOS, PM or APC
    string_escape, // after ESC in a string: ESC \ ends it
};

// The key press the bytes fed so far make, one byte at a time.
struct key_parser {
    key_state state = key_state::ground;
    bool fresh = false;         // in a control or SS3 sequence: no byte after ESC [ or ESC O yet
    bool alt = false;           // the sequence came after ESC ESC: Alt with it
    unsigned char introducer{}; // in a string: the byte after its ESC
    unsigned char mouse_left{}; // in a mouse report: its bytes still to come

    // Takes byte c. Returns the key press it ends (its byte, a named key, or
    // key_sequence), or -1 when it does not end one. Sets *taken to false
    // when c is not part of the key press it ends and must be fed again: a
    // byte that cannot stand inside a sequence ends it and counts on its own,
    // and so does one after a string's introducer that no reply begins with.
    int feed(unsigned char c, bool *taken);
    // The bytes stop here for good: a started sequence is one key press as it
    // stands (a lone ESC is the Escape key). Returns it, or -1 when no
    // sequence has started.
    int finish();
    bool in_sequence() const { return state != key_state::ground; }
};

// The keyboard's bytes read and not yet taken as key presses. A sequence
// may run past the end of the bytes read so far: the parser keeps its place,
// so a sequence of any length, read in any number of pieces, is one key.
struct key_bytes {
    unsigned char b[4096];
    size_t pos = 0, end = 0; // the bytes not yet looked at: b[pos .. end)
    key_parser parser;
    // Where the key press being read began in b. A string not yet ended
    // keeps all of its bytes there, to be read again as typed keys; one that
    // fills b is a reply past doubt, taken as it comes.
    size_t press_start = 0;
    bool string_kept = false;

    // Where the next read may put its bytes, and how many fit there; the
    // bytes already taken make room first.
    unsigned char *room(size_t *n);
    // A read put n bytes at room().
    void added(size_t n) { end += n; }
    // The next key press, or -1 when there is none yet: no bytes, or a
    // started sequence while more bytes may come (pause_over false). With
    // pause_over set, a started sequence is taken as it is, and a string
    // not yet ended was typed.
    int next(bool pause_over);
    // A sequence has started and its rest may still come.
    bool in_sequence() const { return parser.in_sequence(); }
    // Forgets every byte not yet taken and any started sequence.
    void drop() {
        pos = end = press_start = 0;
        parser = {};
        string_kept = false;
    }

  private:
    // The string being read was typed: Alt with its introducer, and the
    // bytes after that to be read again.
    int typed_string();
    // Whether the bytes of the press being read are kept from press_start.
    bool keeping() const;
    // Forgets the bytes before b[at].
    void forget_before(size_t at);
};
