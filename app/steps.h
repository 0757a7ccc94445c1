// The handouts: every conversion as a document to print, with no screens and
// no key waits. The answer key shows each step; the worksheet has the same
// exercises in the same layout with the answers left blank.
#pragma once

#include "app/exercises.h"

#include <cstddef>
#include <cstdint>

// Which of the two handouts.
enum class handout_kind : unsigned char {
    key,       // every step of every conversion, the result, and why a line is refused
    worksheet, // the same with every answer blank, and nothing that tells a refused line
};

// The format a handout is written in.
enum class handout_format : unsigned char {
    markdown, // for a renderer that has pipe tables; a title block for it
    html,     // one HTML5 document, styles inline, nothing fetched, ready to print
};

// What a handout is asked to be.
struct handout {
    handout_kind kind = handout_kind::key;
    handout_format format = handout_format::markdown;
    const char *title = nullptr; // nullptr: handout_title_default
    // Each conversion is followed by its evaluation: the result read back on
    // a value stack, a table of its own.
    bool evaluate = false;
    // With the result its Polish notation, and the tree drawn (on the
    // worksheet a framed space to draw it in).
    bool tree = false;
    // The worksheet's column of the symbol read filled in, which shows
    // where the pops happen: a hint for a first lesson.
    bool hints_read = false;
    // A worked example before the exercises, every answer filled in.
    bool example = true;
    // Lines made by the exercise generator rather than read: how to make
    // them again, which the key says.
    bool generated = false;
    int count = 0;
    int faulty = -1; // of them with an error; -1: not asked for
    uint64_t seed = 0;
    exercise_lengths lengths = default_exercise_lengths;
};

// The longest title a handout takes, in bytes.
constexpr size_t handout_title_max = 200;

// The title of a handout when none is given.
constexpr const char *handout_title_default = "Infix to inverse Polish notation";

// Reads every line of the line input and writes the handout h to the file
// descriptor fd: the title, on a worksheet the lines for name, class and
// date and the box of the score, what to do, the table of priorities with
// what its numbers mean, a worked example unless h.example is false, then
// an exercise for each line that is not blank, numbered from 1 and headed
// by the line as typed, squeezed. Every exercise has the same parts, so
// that on the worksheet a line refused looks like any other: what to do,
// the line to mark an error under, the table of its conversion (a row per
// action: the step, the symbol read, the action, the stack and the tape
// after it) and its result, with h.evaluate the table of its evaluation and
// its value, and the error and why; the key fills them, for a line refused
// the message of row 5, the caret line under the fault and why. Where no
// line can have an error (exercises made here, none faulty) there is no
// word of errors. When no line is left there is a line saying that there
// are no exercises. A byte that is not printable ASCII shows as \xHH (a
// NUL of the input as \x00), a backslash as \\.
// Returns the exit status: 0, or 1 with a message when the output cannot be
// written; a reader that closes the pipe early ends it quietly with 0.
int write_steps(int fd, const handout &h);

// The same, the handout handed to sink a piece at a time instead of written
// to a descriptor: for a program without files, such as the web page's.
// Returns 0.
int write_steps_to(void (*sink)(const char *s, size_t n), const handout &h);
