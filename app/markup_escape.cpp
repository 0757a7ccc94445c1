/*
 * Reserves a table row's worst-case room once, so its cells are escaped without bounds checks.
 */
#include "app/markup_escape.h"

#include "app/handout_output.h"

#include <cstring>

char *escaped(char *p, const char *s, size_t n, const escape_table &t) {
    for (size_t i = 0; i < n; i++) {
        const escape &e = t.of[(unsigned char)s[i]];
        // Bytes past e.n are overwritten by whatever is written next.
        memcpy(p, &e, sizeof e);
        p += e.n;
    }
    return p;
}

char *reserve_row(const table_cell *c, int n, size_t len[table_columns_max]) {
    size_t room = 16;
    for (int i = 0; i < n; i++) {
        len[i] = c[i].s ? strlen(c[i].s) : 0;
        // An HTML code cell's tags take 22 of the 32.
        room += 8 * len[i] + 32;
    }
    return reserve(room);
}
