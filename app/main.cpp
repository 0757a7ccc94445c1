#include "app/app.h"
#include "app/exercises.h"
#include "app/options.h"
#include "app/steps.h"
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/system/held_text.h"
#include "console/term/term_display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool input_failed = false; // a file of input could not be opened or read

// Messages held back while the terminal display has the terminal that
// standard error also writes to; they follow when it gives it back.
bool hold_messages = false;

// Reports a file of input that could not be opened or read; the program
// will end with status 1.
void report_input_failure(const char *name, int error) {
    input_failed = true;
    if (!hold_messages) {
        fprintf(stderr, "ipn: %s: %s\n", name, strerror(error));
        return;
    }
    // In pieces: a name may be of any length.
    const char *pieces[] = {"ipn: ", name, ": ", strerror(error), "\n"};
    for (const char *piece : pieces) hold_error_text(piece);
}

// Writes the messages held back, after the display has been closed.
void write_held_messages() { write_held_error_text(); }

} // namespace

int main(int argc, char **argv) {
    options o;
    if (!parse_options(argc, argv, &o)) return 2;
    if (o.help) return write_help();
    if (o.version) return write_version();
    if (o.exercises >= 0) {
        // Alone, the exercises are written one a line, for a file of them.
        prepare_standard_descriptors();
        exercise_set set = start_exercises(o.seed_given ? o.seed : seed_from_clock(), o.lengths);
        return print_exercises(&set, o.exercises, 1);
    }
    int status;
    if (o.steps) {
        prepare_standard_descriptors();
        use_expression_line_rules();
        read_from_files(o.files, o.file_count, report_input_failure);
        status = write_steps(1);
    } else {
        atexit(write_held_messages); // runs after the display's close
        open_display();
        hold_messages = active_display == &term_display && isatty(2);
        after_give_back = write_held_messages; // also when a signal ends the program
        read_from_files(o.files, o.file_count, report_input_failure);
        key_wait_limit_ms = o.play_ms;
        // Of the displays here only the terminal display shows the panel; the
        // plain display's screens are the screen alone, and fill no panel.
        if (!o.no_panel && active_display == &term_display) {
            teach_open(panel_keys::terminal);
            active_display = teaching(active_display);
        }
        status = ipn();
    }
    return input_failed && status == 0 ? 1 : status;
}
