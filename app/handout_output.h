// The output of a handout: bytes gathered in one buffer and handed to a sink
// a piece at a time, a large piece at once; to a file descriptor, whose
// failure ends the writing for good.
#pragma once

#include <cstddef>
#include <cstring>

// Starts the output afresh, handed to sink.
void output_to(void (*sink)(const char *s, size_t n));

// Starts the output afresh, written to the file descriptor fd. A reader
// that closes the pipe early ends the writing quietly; any other failure
// is reported once on standard error.
void output_to_fd(int fd);

// Whether nothing more is written: the output failed or its reader went.
bool output_ended();

// Whether the output failed, the failure reported.
bool output_failed();

// Hands what is pending to the sink.
void flush_output();

// Room for n bytes at the end of the output (n at most 64 KiB), what is
// pending sent first when they would not fit: the caller writes there and
// says with commit where it stopped.
char *reserve(size_t n);
void commit(const char *end);

// Appends the bytes s[0 .. n) to the output.
void put(const char *s, size_t n);
void put(const char *s);

// Writes the n bytes of the literal s at p; returns the end.
template <size_t size> char *literal(char *p, const char (&s)[size]) {
    memcpy(p, s, size - 1);
    return p + size - 1;
}

// Room enough for any number that decimal writes, with its NUL.
constexpr size_t decimal_max = 11;

// Writes n in decimal at to, NUL-terminated (decimal_max bytes at most);
// returns the end, at the NUL.
char *decimal(unsigned n, char *to);
