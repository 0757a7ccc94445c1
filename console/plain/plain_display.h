// The plain display: the screen written as text, for when there is no
// terminal. It never waits for a key and never writes an escape sequence.
#pragma once

#include "console/model/display.h"
#include "console/model/screen.h"

#include <cstddef>

extern const display plain_display;

// Plain output goes to the file descriptor fd. A write error ends the
// program with a message and status 1. What is pending is to go out before
// a read that may block: plain_flush is the before_blocking_read hook of a
// process that shows the plain display (console/system/hooks.h).
void plain_to_fd(int fd);

// Plain output goes to sink instead, in pieces, for running the program in
// memory.
void plain_to_sink(void (*sink)(const char *data, size_t size));

// Appends the whole screen as text: 25 lines, each a row with its trailing
// blanks removed, then a line holding a single form feed. Returns the length
// written to out, which must hold at least plain_screen_max bytes.
constexpr int plain_screen_max = rows * (cols + 1) + 2;
int plain_screen_text(char *out);

// Sends the pending plain output.
void plain_flush();

// The program has failed at something it reported (a FILE that could not
// be read): a reader that closes the pipe early then ends it with status 1,
// not 0, since the failure stands whatever the reader wanted.
void plain_note_failure();
