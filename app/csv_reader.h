// Records of CSV as RFC 4180 writes them, read from a descriptor one at a
// time in constant memory: fields separated by commas, in double quotes
// where they hold a comma, a quote (doubled) or a line end; records ended
// by CR LF or LF.
#pragma once

#include <cstddef>

// The most fields a record keeps, and the longest field, in bytes.
constexpr int csv_fields_max = 16;
constexpr size_t csv_field_max = 4400;

// One record as read: its fields, and what was wrong with it.
struct csv_record {
    long line = 0;          // the line it starts on, from 1
    int count = 0;          // its fields, at most csv_fields_max
    bool too_many = false;  // it had more fields than it keeps
    bool too_long = false;  // a field was longer than csv_field_max - 1; cut
    bool bad_quote = false; // a quote where none may stand, or one never closed
    char field[csv_fields_max][csv_field_max];
};

// Where a reader stands in its file.
struct csv_reader {
    int fd = -1;
    unsigned char bytes[1 << 16];
    size_t pos = 0, end = 0;
    bool at_end = false;
    int error = 0; // the errno of a read that failed; the file ends there
    long line = 1; // the line of the next byte
};

// Starts reading the file open on fd from where it stands.
void csv_start(csv_reader &r, int fd);

// Reads the next record into rec; false at the end of the file, or where a
// read failed. A line that is empty is no record.
bool csv_next(csv_reader &r, csv_record &rec);
