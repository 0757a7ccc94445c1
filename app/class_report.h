// The class report (--class-report): the results files of many students
// (results.h) read one after another and summarised for the teacher, in
// the handouts' formats, ready to print.
#pragma once

#include "app/steps.h"

// Reads the results files named in turn ("-" and no name at all: standard
// input) and writes to fd, in format, the report titled title (nullptr:
// "Results of the class"): a row a student (exercises done, actions right
// the first time, wrong predictions, answers shown, time), a row an
// exercise (how many did it, how many got every action right the first
// time), and the kinds of action the class missed most. A file that cannot
// be read, one that is not a results file and a malformed row are reported
// on standard error with the file and line and left out; the rest is
// summarised. Memory: one entry a student and one an exercise, beside a
// buffer of fixed size. Returns 0, or 1 when anything was reported or the
// output could not be written; a reader that goes early ends it quietly.
int write_class_report(int fd, const char *const *files, int count, handout_format format,
                       const char *title);
