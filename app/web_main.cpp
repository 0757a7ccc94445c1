// The program in a web page: no command line and no files; the page gives
// the lines, or has them typed, and shows the screens with the teaching
// panel beside them, or in practice asks for a prediction of each action.
// A run can also write a text for the page instead, as the command line's
// program writes to its output: a set of exercises made from a seed, or a
// handout in HTML.
#include "app/app.h"
#include "app/exercises.h"
#include "app/results.h"
#include "app/steps.h"
#include "app/teach.h"
#include "console/input/line_input.h"
#include "console/model/display.h"
#include "console/web/web_page.h"

#include <cstdint>
#include <cstdio>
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

// In practice the page keeps the rows of the results file for its "Save
// results" (Module.page.result): each row as the file would hold it, the
// header first.
EM_JS(void, js_result, (const char *s, size_t n), { Module['page'].result(HEAPU8, s, n); });

void result_to_page(const char *s, size_t n) { js_result(s, n); }

// Reads the set the page's lines make (Module.page.set), for the summary
// and the rows: the number of the run's first exercise in it, into first;
// a generated set's count and seed, in two halves of 32 bits, returning 1;
// or its name, into name (n bytes), returning 0. And the student's name
// (Module.page.student), into student (m bytes). Each text in UTF-8, cut
// to fit, ending at its NUL.
// clang-format off
EM_JS(int, js_set,
      (char *name, int n, int *first, int *count, uint32_t *seed, char *student, int m), {
    const put = (text, at, size) => {
        const bytes = new TextEncoder().encode(text || "").subarray(0, size - 1);
        HEAPU8.set(bytes, at);
        HEAPU8[at + bytes.length] = 0;
    };
    const page = Module['page'];
    put(page.student, student, m);
    const set = page.set || {};
    HEAP32[first >> 2] = set.first || 1;
    if (set.count === undefined) {
        put(set.name, name, n);
        return 0;
    }
    HEAP32[count >> 2] = set.count;
    HEAPU32[seed >> 2] = set.seed_low;
    HEAPU32[(seed >> 2) + 1] = set.seed_high;
    return 1;
});
// clang-format on

char set_name[256];                 // the set the lines make, for the summary and the rows
char student[student_name_max + 1]; // as the page gives it, cut to fit

// Sets up the results of practice: the set's name and the rows for the
// page, the student named as the page says. Returns the number of the
// run's first exercise.
int open_page_results() {
    int first = 1, count = 0;
    uint32_t seed[2] = {0, 0};
    if (js_set(set_name, sizeof set_name, &first, &count, seed, student, sizeof student))
        snprintf(set_name, sizeof set_name, "exercises=%d seed=%llu length=%d-%d", count,
                 (unsigned long long)(uint64_t(seed[1]) << 32 | seed[0]),
                 default_exercise_lengths.min, default_exercise_lengths.max);
    results_to_sink(student, result_to_page);
    return first;
}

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
    int first = practice ? open_page_results() : 1;
    int status = ipn({.practice = practice,
                      .set = practice && set_name[0] ? set_name : nullptr,
                      .summary_at_end = practice,
                      .first_exercise = first});
    // The page goes on showing the last screen and panel. In the browser
    // main returns without running what was registered for exit: closing
    // the display here is what tells the page that the screen is final.
    teach_ended();
    active_display->close();
    return status;
}
