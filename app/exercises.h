// Exercises on demand: random well-formed expressions, the same for the same
// seed on every machine and build.
#pragma once

#include <cstddef>
#include <cstdint>

// The longest expression that passes the syntax check and still fits niz
// with its end marker and the NUL.
constexpr int exercise_length_max = 77;

// The shortest exercise, such as a+b*c: every exercise has at least two
// operators, so that priorities decide something.
constexpr int exercise_length_min = 5;

// The fewest actions an exercise takes to convert: an expression of n
// symbols and k operators takes n + k actions (operands once, operators and
// parentheses twice), and an exercise has n >= 5 and k >= 2.
constexpr int exercise_actions_min = 7;

// The most exercises one set holds.
constexpr int exercise_count_max = 1000;

// Room for a whole set as lines: each expression and its line end.
constexpr size_t exercise_text_max = size_t(exercise_count_max) * (exercise_length_max + 1);

// Bounds on the number of symbols of each exercise, both included.
struct exercise_lengths {
    int min;
    int max;
};

constexpr exercise_lengths default_exercise_lengths = {9, 25};

// Whether exercises can have such lengths: 5 <= min <= max <= 77, and an
// odd number between them, since every well-formed expression has an odd
// length (one operand more than operators, two parentheses a pair).
bool exercise_lengths_possible(exercise_lengths lengths);

// One set of exercises being made.
struct exercise_set {
    uint64_t state;           // of the generator (splitmix64): the set so far decides it
    exercise_lengths lengths; // possible ones
    int made;                 // exercises made so far
    char operator_order[6];   // which operator each exercise of a round of six must show
};

// A new set: the same seed and lengths give the same exercises in the same
// order. Expects exercise_lengths_possible(lengths).
exercise_set start_exercises(uint64_t seed, exercise_lengths lengths);

// Makes the next exercise of the set into line (exercise_length_max + 1
// bytes), NUL-terminated and without a line end, and returns its length.
// It is well formed, has no blank, its length lies within the set's bounds,
// and it has at least two operators. Over each round of six exercises every
// operator appears; of every three exercises the first holds a chain of
// '^' (a^b^c) and the second parentheses inside parentheses, where the
// lengths leave room for them.
int next_exercise(exercise_set *set, char *line);

// Writes the next count exercises of the set into text, one a line, each
// ended by '\n', and returns the number of bytes written; stops at the last
// whole line that fits in size bytes (exercise_text_max holds any set). The
// line input reads them from there with read_from_memory.
size_t write_exercises(exercise_set *set, int count, char *text, size_t size);

// Writes the next count exercises of the set, one a line, to the file
// descriptor fd. Returns the exit status: 0, also when the reader closes
// the pipe early; 1 with a message on standard error when fd cannot be
// written.
int print_exercises(exercise_set *set, int count, int fd);

// A seed that differs from run to run: the clock and the process id.
uint64_t seed_from_clock();
