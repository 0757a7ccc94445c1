#include "app/csv_reader.h"

#include <cerrno>
#include <unistd.h>

namespace {

// The next byte, or -1 at the end of the file.
int next_byte(csv_reader &r) {
    if (r.pos == r.end) {
        if (r.at_end) return -1;
        ssize_t n;
        do n = read(r.fd, r.bytes, sizeof r.bytes);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            if (n < 0) r.error = errno;
            r.at_end = true;
            return -1;
        }
        r.pos = 0, r.end = size_t(n);
    }
    int c = r.bytes[r.pos++];
    if (c == '\n') r.line++;
    return c;
}

// The byte after the one read, not taken; -1 at the end.
int peek_byte(csv_reader &r) {
    int c = next_byte(r);
    if (c < 0) return -1;
    r.pos--;
    if (c == '\n') r.line--;
    return c;
}

// Appends c to the field being read, keeping what fits.
void add(csv_record &rec, size_t &len, int c) {
    if (len + 1 < csv_field_max)
        rec.field[rec.count - 1][len++] = char(c);
    else
        rec.too_long = true;
}

// Ends the field being read at len and starts the next, past the most kept.
void next_field(csv_record &rec, size_t &len) {
    rec.field[rec.count - 1][len] = 0;
    len = 0;
    if (rec.count == csv_fields_max)
        rec.too_many = true;
    else
        rec.count++;
    rec.field[rec.count - 1][0] = 0;
}

} // namespace

void csv_start(csv_reader &r, int fd) {
    r.fd = fd;
    r.pos = r.end = 0;
    r.at_end = false;
    r.error = 0;
    r.line = 1;
}

bool csv_next(csv_reader &r, csv_record &rec) {
    for (;;) {
        rec.line = r.line;
        rec.count = 1, rec.too_many = rec.too_long = rec.bad_quote = false;
        rec.field[0][0] = 0;
        size_t len = 0;
        // Inside quotes; just past the closing quote, where only a comma or
        // the line end may stand.
        bool quoted = false, closed = false, any = false;
        int c;
        while ((c = next_byte(r)) >= 0) {
            any = true;
            if (quoted) {
                if (c != '"')
                    add(rec, len, c);
                else if (peek_byte(r) == '"')
                    add(rec, len, next_byte(r));
                else
                    quoted = false, closed = true;
                continue;
            }
            if (c == '\n') break;
            if (c == '\r' && peek_byte(r) == '\n') continue;
            if (c == ',') {
                next_field(rec, len);
                closed = false;
                continue;
            }
            if (c == '"' && len == 0 && !closed) {
                quoted = true;
                continue;
            }
            if (c == '"' || closed) rec.bad_quote = true;
            add(rec, len, c);
        }
        if (quoted) rec.bad_quote = true; // the file ended inside quotes
        rec.field[rec.count - 1][len] = 0;
        if (!any) return false;
        if (rec.count > 1 || len > 0 || closed || rec.bad_quote) return true;
        if (c < 0) return false; // an empty last line
    }
}
