// Lines of input read whole, of any length, in constant memory.
#pragma once

#include "console/model/display.h"

#include <cstddef>

// What the reader must know of the bytes it reads, given by the program:
// which bytes count as white space (for line_info::tail), and the byte that
// a NUL inside a line is kept as, so that the kept line stays terminated.
struct line_rules {
    bool (*white)(char c);
    char nul_as;
};

// The rules for every line read from now on.
void set_line_rules(const line_rules &rules);

// Lines come from the files named, one after another, from now on, as their
// bytes joined would give them: a last line without a line end goes on with
// the first line of the next file. A UTF-8 byte-order mark at the start of
// a file is skipped; a file that starts with a UTF-16 one is not read, and
// is passed to failed with input_utf16. "-" is standard input; no names at all
// read standard input alone. Each file is opened when its turn comes and
// closed at its end; the open never waits (a FIFO without a writer is waited
// for by the wait before the read, as a line is). A file that cannot be
// opened or read is passed to failed with the error number, and reading goes
// on with the next file.
void read_from_files(const char *const *names, int count,
                     void (*failed)(const char *name, int error));

// The error number failed is given for a file of UTF-16 text, which the
// line input does not read; no errno has it.
constexpr int input_utf16 = -1;

// What went wrong with a file, for a message after its name: the system's
// words for an error number, or for input_utf16 that the file is UTF-16 and
// how to save it so that it can be read.
const char *input_error_message(int error);

// Lines come from the bytes data[0 .. size) from now on, a UTF-8 byte-order
// mark at their start skipped; they must outlive the reading.
void read_from_memory(const void *data, size_t size);

// From now on a file that is the terminal of the descriptor keyboard is read
// a line at a time through typed, which echoes the line itself and returns
// nullptr at the end of what is typed; then reading goes on with the next
// file. A line left without a line end just before such a file ends there.
// The terminal is known by its device, or, when keyboard is the controlling
// terminal, as that (which /dev/tty names too): the descriptor is not kept.
void read_typed_lines(int keyboard, char *(*typed)(char *s, int n, line_info *info));

// Reads one line into s without its line end (LF, or CR LF), keeping at most
// n - 1 bytes and a NUL; info->len counts the line without its line end too.
// Returns s, or nullptr when input ends before the line's first byte, or a
// file read through read_typed_lines comes first. No echo. A read error is
// reported like a file that does not open, and the next file follows.
char *read_line(char *s, int n, line_info *info);

// Whether byte i of the line read_line read last was a NUL in the input,
// kept as the rules' nul_as; for the first 256 bytes of a line, false past
// them.
bool kept_as_nul(int i);

// Shows a line read from a file after the prompt as if it had been typed:
// its bytes at the cursor, tab, vertical tab, form feed and carriage return
// as a blank.
void echo_line(const char *s);

// The next line of input, shown after the prompt: read with read_line and
// shown with echo_line, or typed. Returns nullptr when input ends.
char *file_line(char *s, int n, line_info *info);

// The name of the file that the line read last ends in, as it was given
// ("-" for standard input); nullptr for lines from memory.
const char *line_file_name();
