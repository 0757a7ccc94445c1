/*
 * Turns raw bytes into printable text and widens a caret line to match. The first function sets
 * how wide a byte shows; the copying and the caret code both rely on it, so the caret stays under
 * its byte only while the two agree on widths.
 */
#include "app/handout_text.h"

#include "engine/buffers.h"
#include "engine/explain.h"

#include <cstring>

namespace {

const char hex_digits[] = "0123456789ABCDEF";

} // namespace

int visible_width(unsigned char c) {
    if (c == '\\') return 2;
    return c >= 32 && c <= 126 ? 1 : 4;
}

int printable_utf8(const unsigned char *s, size_t n) {
    int len = s[0] >= 0xf0 ? 4 : s[0] >= 0xe0 ? 3 : 2;
    // The length test comes before any later byte is read; s[0] itself is read unchecked, so n
    // must be at least 1.
    if (s[0] < 0xc2 || s[0] > 0xf4 || size_t(len) > n) return 0;
    for (int i = 1; i < len; i++)
        if ((s[i] & 0xc0) != 0x80) return 0;
    if (s[0] == 0xc2 && s[1] < 0xa0) return 0;  // C1 controls
    if (s[0] == 0xe0 && s[1] < 0xa0) return 0;  // too long a form
    if (s[0] == 0xed && s[1] >= 0xa0) return 0; // surrogates
    if (s[0] == 0xf0 && s[1] < 0x90) return 0;  // too long a form
    if (s[0] == 0xf4 && s[1] >= 0x90) return 0; // past U+10FFFF
    return len;
}

const char *visible(const char *s, size_t n, char *to, size_t size, bool text_ok, const bool *nul) {
    const unsigned char *u = (const unsigned char *)s;
    // Printable ASCII but the backslash, as nearly every byte is, in one copy.
    size_t k = 0;
    while (k < n && k + 2 <= size && u[k] >= 32 && u[k] <= 126 && u[k] != '\\') k++;
    memcpy(to, s, k);
    for (size_t i = k; i < n;) {
        // A malformed sequence gives 0 and is escaped byte by byte: C3 28 becomes \xC3 and then a
        // plain parenthesis.
        int len = text_ok && u[i] >= 0x80 ? printable_utf8(u + i, n - i) : 0;
        size_t width = len > 0                   ? size_t(len)
                       : text_ok && u[i] == '\\' ? 1
                                                 : size_t(visible_width(u[i]));
        // Stops before a character that would not fit whole with the final NUL, so no escape is
        // cut in half.
        if (k + width + 1 > size) break;
        if (len > 0 || width == 1) {
            memcpy(to + k, s + i, width);
        } else if (width == 2) {
            memcpy(to + k, "\\\\", 2);
        } else {
            unsigned char b = nul && nul[i] ? 0 : u[i];
            const char hex[] = {'\\', 'x', hex_digits[b >> 4], hex_digits[b & 15]};
            memcpy(to + k, hex, sizeof hex);
        }
        k += width;
        i += len > 0 ? size_t(len) : 1;
    }
    to[k] = 0;
    return to;
}

void visible_caret(syntax_fault where, char *to, size_t size) {
    char caret[80];
    caret_line(where, caret, sizeof caret);
    size_t k = 0;
    // Room for 5 covers the widest byte, 4 columns, and the NUL.
    for (int i = 0; caret[i] && k + 5 <= size; i++)
        for (int w = visible_width((unsigned char)niz[i]); w > 0; w--) to[k++] = caret[i];
    to[k] = 0;
}
