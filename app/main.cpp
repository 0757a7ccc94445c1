#include "app/app.h"
#include "app/class_report.h"
#include "app/exercises.h"
#include "app/options.h"
#include "app/results.h"
#include "app/steps.h"
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/plain/plain_display.h"
#include "console/system/held_text.h"
#include "console/term/term_display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// What main keeps for its reports on the files of input.
struct input_reports {
    bool failed = false; // a file of input could not be opened or read
    // Messages held back while the terminal display has the terminal that
    // standard error also writes to; they follow when it gives it back.
    bool hold = false;
};
input_reports reports;

// Reports a file of input that could not be opened or read; the program
// will end with status 1.
void report_input_failure(const char *name, int error) {
    reports.failed = true;
    plain_note_failure();
    if (!reports.hold) {
        fprintf(stderr, "ipn: %s: %s\n", name, input_error_message(error));
        return;
    }
    // In pieces: a name may be of any length.
    const char *pieces[] = {"ipn: ", name, ": ", input_error_message(error), "\n"};
    for (const char *piece : pieces) hold_error_text(piece);
}

// Writes the messages held back, after the display has been closed.
void write_held_messages() { write_held_error_text(); }

// Whether the exercises asked for are the lines of input rather than the
// output: they are for the handouts, and for practice, where the student
// predicts the actions instead of typing the lines.
bool exercises_are_input(const options &o) {
    return o.exercises >= 0 && (o.steps || o.worksheet || o.practice);
}

// The lines come from the files named, or when exercises are asked for, from
// a set made now; a handout h, when there is one, records its seed and
// lengths, so that it can say how to make the set again, and name, when
// given, gets the set's name (n bytes).
void choose_input(const options &o, handout *h, char *name = nullptr, size_t n = 0) {
    if (!exercises_are_input(o)) {
        read_from_files(o.files, o.file_count, report_input_failure);
        return;
    }
    static char text[exercise_text_max]; // read from until the program ends
    uint64_t seed = o.seed_given ? o.seed : seed_from_clock();
    exercise_set set = start_exercises(seed, o.lengths);
    if (o.faulty > 0) mix_faulty_exercises(&set, o.exercises, o.faulty);
    read_from_memory(text, write_exercises(&set, o.exercises, text, sizeof text));
    if (name)
        snprintf(name, n, "exercises=%d seed=%llu length=%d-%d", o.exercises,
                 (unsigned long long)seed, o.lengths.min, o.lengths.max);
    if (h) {
        h->generated = true;
        h->count = o.exercises;
        h->faulty = o.faulty;
        h->seed = seed;
        h->lengths = o.lengths;
    }
}

} // namespace

int main(int argc, char **argv) {
    options o;
    if (!parse_options(argc, argv, &o)) return 2;
    if (o.help) return write_help();
    if (o.version) return write_version();
    if (o.exercises >= 0 && !exercises_are_input(o)) {
        // Alone, the exercises are written one a line, for a file of them.
        prepare_standard_descriptors();
        exercise_set set = start_exercises(o.seed_given ? o.seed : seed_from_clock(), o.lengths);
        return print_exercises(&set, o.exercises, 1);
    }
    if (o.class_report) {
        prepare_standard_descriptors();
        return write_class_report(1, o.files, o.file_count, o.format, o.title);
    }
    int status;
    if (o.steps || o.worksheet) {
        prepare_standard_descriptors();
        use_expression_line_rules();
        handout h;
        h.kind = o.worksheet ? handout_kind::worksheet : handout_kind::key;
        h.format = o.format;
        h.title = o.title;
        h.evaluate = o.evaluate;
        h.tree = o.tree;
        h.hints_read = o.hints_read;
        h.example = !o.no_example;
        choose_input(o, &h);
        status = write_steps(1, h);
    } else {
        // A results file that cannot be written ends the run before any
        // exercise, before the display takes the terminal.
        prepare_standard_descriptors();
        if (o.results &&
            !open_results(o.results, o.student ? o.student : login_name(), report_input_failure))
            return 1;
        atexit(write_held_messages); // runs after the display's close
        open_display(write_held_messages);
        reports.hold = active_display == &term_display && isatty(2);
        static char set[96];
        choose_input(o, nullptr, set, sizeof set);
        // Of the displays here only the terminal display shows the panel; the
        // plain display's screens are the screen alone, and fill no panel.
        // Without room for it, and with --no-panel, its step can still take
        // the screen's own blank rows.
        if (active_display == &term_display)
            teach_open(panel_keys::terminal, {.screen_only = o.no_panel,
                                              .explain = o.explain,
                                              .practice = o.practice,
                                              .evaluate = o.evaluate,
                                              .hints = !o.no_hints});
        status = ipn({.practice = o.practice,
                      .evaluate = o.evaluate,
                      .play_ms = o.play_ms,
                      .set = set[0] ? set : nullptr,
                      .summary_at_end = o.practice,
                      .tree = o.tree});
    }
    return reports.failed && status == 0 ? 1 : status;
}
