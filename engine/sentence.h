// Text appended piece by piece to a caller's buffer, for the sentences that
// explain what the engine did.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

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
    // The bytes s[0 .. k), cut as add cuts them, without a format to read:
    // for the sentences written once an action, as a table's rows are.
    void put(const char *s, size_t k) {
        if (len >= n - 1) return;
        if (k > size_t(n - 1 - len)) k = size_t(n - 1 - len);
        memcpy(out + len, s, k);
        len += int(k);
        out[len] = 0;
    }
    void text(const char *s) { put(s, strlen(s)); }
    // What say writes into the room left, as if added: say(out, room).
    template <class writer> void with(writer say) {
        if (len >= n - 1) return;
        say(out + len, n - len);
        len += int(strlen(out + len));
    }
    void symbol(char c) { put(&c, 1); }
    void number(int v) {
        char d[12];
        size_t k = sizeof d;
        unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do d[--k] = char('0' + u % 10);
        while (u /= 10);
        if (v < 0) d[--k] = '-';
        put(d + k, sizeof d - k);
    }
};

// The verdict on a learner's prediction into s, "Right: " or "The answer: ",
// then what say writes of the action; a short form ends with a full stop.
template <class writer> void verdict(sentence &s, bool right, bool brief, writer say) {
    s.text(right ? "Right: " : "The answer: ");
    s.with(say);
    if (brief) s.text(".");
}
