// Text made visible for a handout: every byte of an expression can be told
// from the text, and the handout's own words keep their printable UTF-8.
#pragma once

#include "engine/engine.h"

#include <cstddef>

// How many characters the byte c takes once visible: itself, \\ for a
// backslash, \xHH for a byte that is not printable ASCII.
int visible_width(unsigned char c);

// The length of the UTF-8 sequence at s (at most n bytes) of a character
// that can be printed, or 0: a control character, a sequence cut short or
// not the shortest form, a surrogate, or past U+10FFFF.
int printable_utf8(const unsigned char *s, size_t n);

// The bytes s[0 .. n) as printable text into to (size bytes, at least
// 4 n + 1): printable ASCII as it is, a backslash as \\ and any other byte
// as \xHH, so that every byte can be told from the text. With text_ok,
// for the handout's own words such as its title, a backslash stays and a
// printable UTF-8 character is kept whole. A byte s[i] for which nul[i]
// holds (nul has n entries, or is nullptr) stood for a NUL in the input, as
// the line input keeps it, and shows as \x00. Returns to.
const char *visible(const char *s, size_t n, char *to, size_t size, bool text_ok = false,
                    const bool *nul = nullptr);

// The caret line of the fault at where, under the expression in niz once
// visible: each byte's column of the caret line repeated as wide as the
// byte shows.
void visible_caret(syntax_fault where, char *to, size_t size);
