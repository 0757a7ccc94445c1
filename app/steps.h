// The step table: every conversion as a Markdown document, for handouts and
// answer keys, with no screens and no key waits.
#pragma once

// Reads every line of the line input and writes the table of priorities,
// then for each line that is not blank a heading with the squeezed expression, then either the
// message of row 5 with the expression and a caret line under the fault, or a table with a row per
// action (the symbol read, what was done, the stack and the tape after it) and the result. Writes
// to the file descriptor fd. Returns the exit status: 0, or 1 with a message when the output cannot
// be written; a reader that closes the pipe early ends it quietly with 0.
int write_steps(int fd);
