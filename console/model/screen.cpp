#include "console/model/screen.h"

#include <cstring>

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

int row_text(int y, char out[cols]) {
    static const struct glyphs {
        char of[256];
        constexpr glyphs() : of() {
            for (int c = 0; c < 256; c++) of[c] = glyph((unsigned char)c);
        }
    } table;
    const cell *c = scr.c[y - 1];
#pragma GCC unroll 16
    for (int x = 0; x < cols; x++) out[x] = table.of[c[x].ch];
    int n = cols;
    while (n >= 8 && memcmp(out + n - 8, "        ", 8) == 0) n -= 8;
    while (n > 0 && out[n - 1] == ' ') n--;
    return n;
}
