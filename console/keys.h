// Splitting the bytes a keyboard sends into key presses.
#pragma once

#include <cstddef>

// The code keyparse gives a key that sends several bytes (arrows, function
// keys, Alt with a key); every other key is its byte, 0-255.
constexpr int keyseq = 256;

// Finds the first key press in b[0 .. n). Returns its code and sets *used to
// the bytes it takes; returns -1 when b holds only the start of an escape
// sequence, which more bytes may complete. With done set, whatever is there
// counts as one key even when incomplete. n must be at least 1.
int keyparse(const unsigned char *b, size_t n, size_t *used, bool done);
