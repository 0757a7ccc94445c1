// Text for standard error held back while it cannot be written, as while the
// terminal display has the terminal that standard error also goes to: any
// amount of it, of any length, to be written in order later.
#pragma once

// Holds text after the text held before. It waits in memory while it fits,
// and past that in an unnamed temporary file; where no such file can be
// made, it is written to standard error at once rather than lost.
void hold_error_text(const char *text);

// Writes all the text held to standard error, in order, and forgets it.
// Async-signal-safe.
void write_held_error_text();
