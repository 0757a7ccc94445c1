#include "console/keys.h"

int keyparse(const unsigned char *b, size_t n, size_t *used, bool done) {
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
    return i == 1 ? 0x1b : keyseq;
}
