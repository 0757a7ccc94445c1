#include "console/model/screen.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

screen scr;
std::uint64_t last_row_version = 0;

void screen_init() {
    for (auto &row : scr.c)
        for (auto &c : row) c = {' ', 7, 0};
    for (int y = 1; y <= rows; y++) new_row_version(y);
    scr.left = 1, scr.top = 1, scr.right = cols, scr.bottom = rows;
    scr.fg = 7, scr.bg = 0;
    scr.x = 1, scr.y = 1;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Where the processor has byte shuffles (SSSE3), a row's characters are
// gathered 16 cells at a time: three 16-byte loads, a shuffle of each that
// keeps the character bytes in order, and '?' put in where one is not
// printable. Returns the length without trailing blanks.
__attribute__((target("ssse3"))) int row_text_16(const cell *c, char out[cols]) {
    static_assert(sizeof(cell) == 3 && cols % 16 == 0);
    const unsigned char *b = &c[0].ch;
    const __m128i from_a =
        _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i from_b =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
    const __m128i from_c =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
    const __m128i blank = _mm_set1_epi8(' '), top = _mm_set1_epi8(-128);
    const __m128i printable_span = _mm_set1_epi8(95 - 128), question = _mm_set1_epi8('?');
    int n = 0;
    for (int x = 0; x < cols; x += 16, b += 48) {
        __m128i r = _mm_or_si128(
            _mm_or_si128(_mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)b), from_a),
                         _mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)(b + 16)), from_b)),
            _mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)(b + 32)), from_c));
        // Printable is 32 to 126: ch - 32 below 95 unsigned, which the
        // signed comparison sees with the top bit flipped.
        __m128i ok = _mm_cmplt_epi8(_mm_xor_si128(_mm_sub_epi8(r, blank), top), printable_span);
        r = _mm_or_si128(_mm_and_si128(ok, r), _mm_andnot_si128(ok, question));
        _mm_storeu_si128((__m128i *)(out + x), r);
        unsigned shown = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(r, blank))) & 0xffff;
        if (shown) n = x + 32 - __builtin_clz(shown);
    }
    return n;
}

bool has_ssse3() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
const bool ssse3 = has_ssse3(); // asked once, at start-up
#endif

} // namespace

int row_text(int y, char out[cols]) {
    const cell *c = scr.c[y - 1];
#if defined(__x86_64__) && defined(__GNUC__)
    if (ssse3) return row_text_16(c, out);
#endif
    static const struct glyphs {
        char of[256];
        constexpr glyphs() : of() {
            for (int c = 0; c < 256; c++) of[c] = glyph((unsigned char)c);
        }
    } table;
#pragma GCC unroll 16
    for (int x = 0; x < cols; x++) out[x] = table.of[c[x].ch];
    int n = cols;
    while (n >= 8 && memcmp(out + n - 8, "        ", 8) == 0) n -= 8;
    while (n > 0 && out[n - 1] == ' ') n--;
    return n;
}
