// The program in a web page: no command line and no files; the page gives
// the lines, or has them typed, and shows the screens with the teaching
// panel beside them, or in practice asks for a prediction of each action.
// A run can also write a text for the page instead, as the command line's
// program writes to its output: a set of exercises made from a seed, or a
// handout in HTML.
#include "app/app.h"
#include "app/exercises.h"
#include "app/steps.h"
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/web/web_page.h"

#include <cstdint>
#include <emscripten.h>

namespace {

// What the page asks of a run (Module.page.job): the screens, or a text.
enum job_kind {
    job_screens = 0,
    job_exercises = 1, // the exercises of count and seed, one a line
    job_key = 2,       // the answer key
    job_worksheet = 3, // the worksheet
};

// Reads the page's job: its kind, and for a text its count of exercises
// made from the seed, given in two halves of 32 bits; a count of -1 for a
// handout of the lines page.lines() gives.
// clang-format off
EM_JS(int, js_job, (int *count, uint32_t *seed), {
    const job = Module['page'].job;
    if (!job) return 0;
    HEAP32[count >> 2] = job.count;
    HEAPU32[seed >> 2] = job.seed_low;
    HEAPU32[(seed >> 2) + 1] = job.seed_high;
    return {exercises: 1, key: 2, worksheet: 3}[job.what];
});
// clang-format on

EM_JS(void, js_write, (const char *s, size_t n), { Module['page'].write(HEAPU8, s, n); });

// Whether the page asks for practice (Module.page.practice): each action
// predicted before it is shown, as with the command line's --practice.
EM_JS(int, js_practice, (), { return Module['page'].practice ? 1 : 0; });

void write_to_page(const char *s, size_t n) { js_write(s, n); }

char exercise_text[exercise_text_max]; // read from until the run ends

// Writes the text of the job for the page; returns the exit status.
int write_job(job_kind kind, int count, uint64_t seed) {
    exercise_set set = start_exercises(seed, default_exercise_lengths);
    size_t made =
        count >= 0 ? write_exercises(&set, count, exercise_text, sizeof exercise_text) : 0;
    if (kind == job_exercises) {
        write_to_page(exercise_text, made);
        return 0;
    }
    handout h;
    h.kind = kind == job_worksheet ? handout_kind::worksheet : handout_kind::key;
    h.format = handout_format::html;
    if (count >= 0) {
        read_from_memory(exercise_text, made);
        h.generated = true;
        h.count = count;
        h.seed = seed;
    } else {
        size_t size = 0;
        const unsigned char *lines = page_lines(&size);
        read_from_memory(lines, lines ? size : 0);
    }
    use_expression_line_rules();
    return write_steps_to(write_to_page, h);
}

} // namespace

int main() {
    int count = -1;
    uint32_t seed[2] = {0, 0};
    auto kind = job_kind(js_job(&count, seed));
    if (kind != job_screens) return write_job(kind, count, uint64_t(seed[1]) << 32 | seed[0]);
    bool practice = js_practice() != 0;
    open_display();
    teach_open(panel_keys::page, {.practice = practice});
    int status = ipn({.practice = practice});
    // The page goes on showing the last screen and panel. In the browser
    // main returns without running what was registered for exit: closing
    // the display here is what tells the page that the screen is final.
    teach_ended();
    active_display->close();
    return status;
}
