// Runs the whole program on the fuzzer's input as its standard input,
// through the plain display in memory, and checks what must always hold:
// every screen is 25 rows of at most 80 printable characters and a form-feed
// line; a line holding a byte outside the classes of an expression is never
// reported correct; there is one key prompt per line read.
#include "app/app.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/model/screen.h"
#include "console/plain/plain_display.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<bool> bad; // per line: it holds a byte that no expression may hold
size_t prompts = 0;    // key prompts seen: the index of the line being shown
std::string pending;   // output not yet split into screens

[[noreturn]] void fail(const char *what, const std::string &screen) {
    fprintf(stderr, "fuzz_ipn: %s\n%s\n", what, screen.c_str());
    abort();
}

void check(const char *s, size_t n) {
    const char *row[26];
    size_t len[26];
    int rows = 0;
    for (size_t at = 0; at < n; rows++) {
        const char *nl = static_cast<const char *>(memchr(s + at, '\n', n - at));
        if (rows == 26 || !nl) fail("a screen is not 25 rows and a form feed", std::string(s, n));
        row[rows] = s + at, len[rows] = size_t(nl - (s + at));
        at = size_t(nl - s) + 1;
    }
    if (rows != 26 || len[25] != 1 || row[25][0] != '\f')
        fail("a screen is not 25 rows and a form feed", std::string(s, n));
    for (int y = 0; y < 25; y++) {
        if (len[y] > 80) fail("a row is longer than 80 characters", std::string(s, n));
        for (size_t x = 0; x < len[y]; x++)
            if (row[y][x] < 32 || row[y][x] > 126)
                fail("a row holds a byte that is not printable", std::string(s, n));
    }
    if (len[4] == 14 && memcmp(row[4], "Syntax correct", 14) == 0 &&
        (prompts >= bad.size() || bad[prompts]))
        fail("a line with a foreign byte was reported correct", std::string(s, n));
    if (len[24] >= 78 && memcmp(row[24] + 71, "Any key", 7) == 0) prompts++;
}

void sink(const char *data, size_t size) {
    pending.append(data, size);
    size_t at = 0, end;
    while ((end = pending.find("\f\n", at)) != std::string::npos) {
        check(pending.data() + at, end + 2 - at);
        at = end + 2;
    }
    pending.erase(0, at);
}

bool foreign(unsigned char c) {
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             strchr("+-*/%^() \t\v\f\r", c)) ||
           c == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    bad.clear();
    bool b = false;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') {
            bad.push_back(b), b = false;
            continue;
        }
        b = b || foreign(data[i]);
    }
    if (size > 0 && data[size - 1] != '\n') bad.push_back(b);
    prompts = 0;
    pending.clear();

    screen_init();
    use_expression_line_rules();
    read_from_memory(data, size);
    plain_to_sink(sink);
    active_display = &plain_display;
    ipn();
    plain_flush();
    if (!pending.empty()) fail("the output ends inside a screen", pending);
    if (prompts != bad.size()) fail("not one key prompt per line", std::to_string(prompts));
    return 0;
}
