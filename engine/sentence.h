// Text appended piece by piece to a caller's buffer, for the sentences that
// explain what the engine did.
#pragma once

#include <cstdarg>
#include <cstdio>

// Text appended to a buffer of n bytes, cut at its end and always
// terminated.
struct sentence {
    char *out;
    int n;
    int len = 0;

    sentence(char *o, int size) : out(o), n(size) {
        if (n > 0) out[0] = 0;
    }
    __attribute__((format(printf, 2, 3))) void add(const char *format, ...) {
        if (len >= n - 1) return;
        va_list ap;
        va_start(ap, format);
        int k = vsnprintf(out + len, size_t(n - len), format, ap);
        va_end(ap);
        if (k > 0) len = len + k < n - 1 ? len + k : n - 1;
    }
};
