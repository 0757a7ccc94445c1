#include "key_reader.h"

#include <cstring>

int parse_key(const unsigned char *b, size_t n, size_t *used, bool done) {
    *used = 1;
    if (b[0] != 0x1b) return b[0];
    size_t i = 1;
    bool complete = false;
    if (n > 1 && b[1] == '[') {
        // A control sequence: parameter and intermediate bytes, then a final byte.
        for (i = 2; i < n && b[i] >= 0x20 && b[i] <= 0x3f; i++) {}
        if (i < n) {
            complete = true;
            if (b[i] >= 0x40 && b[i] <= 0x7e) i++; // else malformed: stop before the stray byte
        }
    } else if (n > 1 && b[1] == 'O') {
        i = n > 2 ? 3 : 2;
        complete = n > 2;
    } else if (n > 1) {
        i = 2; // Alt with a key
        complete = true;
    }
    if (!complete && !done) return -1;
    *used = i;
    return i == 1 ? 0x1b : key_sequence;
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
    if (pos == end) return -1;
    size_t used;
    int k = parse_key(b + pos, end - pos, &used, pause_over || full());
    if (k >= 0) pos += used;
    return k;
}
