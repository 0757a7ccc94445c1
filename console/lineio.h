// Lines of input read whole, of any length, in constant memory.
#pragma once

#include "console/conio.h"

#include <cstddef>

// Lines come from the file descriptor fd from now on.
void infd(int fd);

// Lines come from the bytes data[0 .. size) from now on; they must outlive
// the reading.
void inmem(const void *data, size_t size);

// Called just before a read of the file descriptor, which may block; the
// plain display sends its pending output there.
extern void (*inwait)();

// Reads one line into s without its line end, keeping at most n - 1 bytes
// and a NUL. Returns s, or nullptr when input ends before the line's first
// byte or the read fails. A NUL byte is kept as 0x80. No echo.
char *rdline(char *s, int n, lineinfo *info);

// Shows a line read from a file after the prompt as if it had been typed:
// its bytes at the cursor, tab, vertical tab, form feed and carriage return
// as a blank.
void echoline(const char *s);

// Reads one line with rdline and shows it with echoline.
char *fileline(char *s, int n, lineinfo *info);
