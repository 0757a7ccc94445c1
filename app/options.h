// The command line: its options, read with getopt_long, and the files to read.
#pragma once

#include "app/exercises.h"
#include "app/steps.h"

#include <cstdint>

// The settings the command line gives. A new option is a field here and a
// row in the table of options in options.cpp.
struct options {
    bool help = false;         // -h, --help
    bool version = false;      // -V, --version
    bool no_panel = false;     // --no-panel: the screen alone, no teaching panel
    bool explain = false;      // --explain: each step explained from the start
    bool no_hints = false;     // --no-hints: no hint of the keys at the prompt
    bool practice = false;     // --practice: each action predicted before it is shown
    bool evaluate = false;     // --evaluate: every conversion evaluated on a value stack
    bool tree = false;         // --tree: the tree and Polish notation asked for
    bool steps = false;        // --steps: the answer key instead of the screens
    bool worksheet = false;    // --worksheet: the worksheet instead of the screens
    bool format_given = false; // --format: the handout's format is format
    handout_format format = handout_format::markdown;
    const char *title = nullptr;        // --title: the handout's title; nullptr for the default
    bool hints_read = false;            // --hints read: the worksheet's read column filled
    bool no_example = false;            // --no-example: no worked example in the handout
    int play_ms = -1;                   // --play: a key wait goes on by itself after this; -1 never
    int exercises = -1;                 // --exercises: this many generated lines; -1 none
    int faulty = -1;                    // --faulty: this many of them with an error; -1 none
    bool seed_given = false;            // --seed: the exercises come from seed
    uint64_t seed = 0;                  // the seed given
    bool lengths_given = false;         // --length: the exercises' lengths are lengths
    const char *results = nullptr;      // --results: the file each exercise's row goes to
    const char *student = nullptr;      // --student: the name in the rows; nullptr: the login name
    bool class_report = false;          // --class-report: the FILEs are results, summarised
    const char *const *files = nullptr; // the FILE operands in order; "-" is standard input
    int file_count = 0;
    // The bounds of --length, or those by default.
    exercise_lengths lengths = default_exercise_lengths;
};

// One option: its long name, its letter (0 for none), the name of its
// argument in the help (nullptr when it takes none), its line of help, and
// what it sets; take returns false for an argument it cannot use.
struct option_rule {
    const char *name;
    char letter;
    const char *argument;
    const char *help;
    bool (*take)(options &o, const char *argument);
};

// Reads the command line by the rules given into o; the operands, "-"
// among them, become o->files. On a usage error writes a line saying what
// is wrong and "Try 'ipn --help'." on standard error and returns false.
bool parse_command_line(int argc, char **argv, const option_rule *rules, int count, options *o);

// parse_command_line by the program's own options.
bool parse_options(int argc, char **argv, options *o);

// Writes the usage text on standard output. Returns the exit status: 0, or
// 1 with a message when standard output cannot be written.
int write_help();

// Writes "ipn" and the version on standard output. Returns the exit
// status, as write_help does.
int write_version();
