// How a fuzz target reports what it found: the fault and the bytes that
// show it, as C string text, on standard error; then it aborts, so that the
// fuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// The bytes as the text of a C string literal, without the quotes; a run of
// more than 16 equal bytes is shown once with its count, as <1000 x "1">.
inline std::string shown(const std::string &s) {
    std::string t;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        while (i + n < s.size() && s[i + n] == s[i]) n++;
        unsigned char b = (unsigned char)s[i];
        char e[8];
        std::string one = b >= 32 && b <= 126 && b != '\\' && b != '"'
                              ? std::string(1, char(b))
                              : (snprintf(e, sizeof e, "\\x%02x", b), std::string(e));
        if (n > 16) {
            t += "<" + std::to_string(n) + " x \"" + one + "\">";
            i += n;
        } else {
            t += one;
            i++;
        }
    }
    return t;
}

// Reports the fault of target, with what shows it, and ends the run.
[[noreturn]] inline void fault(const char *target, const std::string &what,
                               const std::string &details) {
    fprintf(stderr, "%s: %s\n%s\n", target, what.c_str(), details.c_str());
    abort();
}
