// The results file (--results): one row an exercise of practice, in CSV,
// for the teacher to collect. Each row goes out whole in one write as its
// exercise ends, so that a program killed or a terminal closed loses only
// the exercise under way.
#pragma once

#include "app/set_summary.h"

#include <cstddef>

// The header row, without its line end: the file's columns in order.
constexpr const char results_header[] =
    "student,set,exercise,expression,actions,right_first,answers_shown,wrong_guesses,seconds,"
    "evaluation_steps,evaluation_right_first";
constexpr int results_columns = 11;

// The longest name --student takes, in bytes.
constexpr size_t student_name_max = 200;

// Opens the file at path to append rows for the student named, creating it
// when it is not there, and writes the header row when it is empty. On
// failure writes "ipn: PATH: reason" on standard error and returns false.
// A row that cannot be written later is passed to failed with the error
// number, and no row is written after it.
bool open_results(const char *path, const char *student,
                  void (*failed)(const char *name, int error));

// Hands the rows for the student named to sink instead of a file, for a
// front end that has no files (the web page): the header row first, now,
// then each row whole, its line end included, as it would be written.
// open_results after it writes to the file again.
void results_to_sink(const char *student, void (*sink)(const char *s, size_t n));

// Appends the row of exercise e, flushed at once, or hands it to the sink;
// nothing when neither is open.
void append_result_row(const exercise_result &e);

// Appends the field s to out (size n, NUL kept) as CSV writes it: in
// double quotes, each quote doubled, when it holds a comma, a quote or a
// line end; as it is otherwise. Returns the length of out, or n when it
// does not fit.
size_t csv_field(const char *s, char *out, size_t len, size_t n);

// The user's login name: the session's, else that of the user's passwd
// entry, else "unknown". Kept until the next call.
const char *login_name();
