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

// The errors of the syntax check that a faulty exercise shows, by their
// codes, 1 to 5; the line too long is never made.
constexpr int exercise_fault_kinds = 5;

// The faulty exercises of a set: which of the lines to come have an error.
struct exercise_faults {
    uint64_t state;  // of the choice of lines and of the faults
    uint64_t base;   // of the generator of the expressions they are made from
    int lines_left;  // lines still to come of those faulty ones are chosen from
    int faulty_left; // faulty lines still to come among them
    int made;        // faulty lines made so far: the next one's error is made % 5 + 1
    int lengths_max; // of the expressions they are made from: room for two symbols
};

// One set of exercises being made.
struct exercise_set {
    uint64_t state;           // of the generator (splitmix64): the set so far decides it
    exercise_lengths lengths; // possible ones
    int made;                 // exercises made so far
    char operator_order[6];   // which operator each exercise of a round of six must show
    exercise_faults faults;   // none unless mix_faulty_exercises says
};

// A new set: the same seed and lengths give the same exercises in the same
// order. Expects exercise_lengths_possible(lengths).
exercise_set start_exercises(uint64_t seed, exercise_lengths lengths);

// Of the next count lines of the set, makes faulty of them (at most count)
// faulty: each a well-formed expression broken so that the syntax check
// refuses it with error 1 to 5 in turn (bad first character, a character
// without a class, a forbidden pair, unbalanced parentheses, a ')' before
// its '('). Which lines, and how each is broken, the seed decides; the
// lines that are not faulty are those the set makes without them.
void mix_faulty_exercises(exercise_set *set, int count, int faulty);

// The error of the syntax check that faulty line number k (from 0) of a set
// shows: 1 to 5 in turn.
inline int exercise_fault_code(int k) { return k % exercise_fault_kinds + 1; }

// Makes the next exercise of the set into line (exercise_length_max + 1
// bytes), NUL-terminated and without a line end, and returns its length;
// a line that mix_faulty_exercises made faulty is described there.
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
