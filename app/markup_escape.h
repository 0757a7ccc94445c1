// Escaping for the formats: a table from each byte to what a format writes
// for it, and rows of a table written straight into the output with it.
#pragma once

#include "app/markup.h"

#include <cstddef>

// What a format writes for each byte of a text: the byte itself, or up to
// six others in its place. An entry is 8 bytes, copied whole; n of them
// count.
struct escape {
    char s[7];
    unsigned char n;
};

struct escape_table {
    escape of[256];

    // Each byte as it is but those of `after_backslash`, each written after
    // a backslash, and those of entity, each written as the text that
    // follows it there, up to a blank.
    constexpr escape_table(const char *after_backslash, const char *entity) : of() {
        for (int c = 0; c < 256; c++) of[c] = {{char(c)}, 1};
        for (const char *p = after_backslash; *p; p++) of[(unsigned char)*p] = {{'\\', *p}, 2};
        for (const char *p = entity; *p;) {
            escape &e = of[(unsigned char)*p++];
            e.n = 0;
            while (*p && *p != ' ') e.s[e.n++] = *p++;
            if (*p) p++;
        }
    }
};

// Writes s[0 .. n) at p as the table has each byte; returns the end. There
// is room for 8 bytes a byte.
char *escaped(char *p, const char *s, size_t n, const escape_table &t);

// Room in the output for a row of the cells c[0 .. n), their lengths put
// in len: enough for every byte escaped at its widest, and each cell's
// markup.
char *reserve_row(const table_cell *c, int n, size_t len[table_columns_max]);
