#include "app/set_summary.h"

#include "app/app.h"
#include "app/moments.h"
#include "console/model/conio.h"

#include <cstdio>
#include <cstring>
#include <ctime>

set_summary practised;

namespace {

// The clock of the set, and the exercise last ended, by which the next is
// numbered.
struct set_clock {
    timespec since{}; // the end of the exercise before, or the start of the set
    const char *last_set = nullptr;
    int last_number = 0;
    int first_number = 1; // of the first set's first exercise
};
set_clock clock_now;

double seconds_since(timespec &since) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    double s = double(now.tv_sec - since.tv_sec) + double(now.tv_nsec - since.tv_nsec) / 1e9;
    since = now;
    return s < 0 ? 0 : s;
}

// The screen: the trace window's rows 7 to 23 hold a page of exercises,
// then a blank row, the heading of the kinds missed and the kinds.
constexpr int window_top = 7, window_rows = 17;
constexpr int kinds_shown = 3;
constexpr int page_rows = window_rows - 2 - kinds_shown; // the exercises of a page
// The widest text a row takes: writing the last cell would scroll.
constexpr int row_width = 79;
// Where the figures of an exercise stand on its row, and the room left
// for its expression after its number.
constexpr int conversion_column = 51, evaluation_column = 66;
constexpr int expression_column = 7, expression_width = conversion_column - expression_column - 2;

// The colours of the trace window and the summary; the frame keeps its own.
constexpr int window_background = 4, window_text = 15;
constexpr int summary_background = 1, summary_text = 3;

// Writes s at column x of row y of the active window, cut at row_width.
void put_at(int x, int y, const char *s) {
    gotoxy(x, y);
    for (int i = x; *s && i <= row_width; i++) putch((unsigned char)*s++);
}

// The expression cut to width, "..." at its end where it is cut.
void cut(const char *s, int width, char *out, int n) {
    int len = int(strlen(s));
    if (len <= width)
        snprintf(out, size_t(n), "%s", s);
    else
        snprintf(out, size_t(n), "%.*s...", width - 3, s);
}

// "7 of 9".
void of(int right, int total, char *out, int n) {
    snprintf(out, size_t(n), "%d of %d", right, total);
}

// The row of exercise e on window row y.
void exercise_row(const exercise_result &e, int y) {
    char text[row_width + 1];
    snprintf(text, sizeof text, "%3d", e.number);
    put_at(1, y, text);
    cut(e.expression, expression_width, text, sizeof text);
    put_at(expression_column, y, text);
    if (e.converted)
        of(e.right_first, e.actions, text, sizeof text);
    else
        snprintf(text, sizeof text, "refused");
    put_at(conversion_column, y, text);
    if (e.evaluation_steps > 0) {
        of(e.evaluation_right_first, e.evaluation_steps, text, sizeof text);
        put_at(evaluation_column, y, text);
    }
}

// The set the exercises came from, for the screen's row 3: the one set's
// name, or how many there were.
void set_words(char *out, int n) {
    int listed = practised.exercises < set_list_max ? practised.exercises : set_list_max;
    int sets = 0;
    for (int i = 0; i < listed; i++)
        if (i == 0 || practised.list[i].number == 1) sets++;
    if (sets == 1)
        snprintf(out, size_t(n), "Results of the set: %s", practised.list[0].set);
    else
        snprintf(out, size_t(n), "Results of %d sets", sets);
}

} // namespace

practice_kind kind_of(const action &a) {
    switch (a.kind) {
    case action_kind::to_tape: return practice_kind::to_tape;
    case action_kind::pair_dropped: return practice_kind::pair_dropped;
    case action_kind::push:
        if (a.read == '(') return practice_kind::open_pushed;
        if (a.top == '(') return practice_kind::push_on_open;
        if (a.read == '^' && a.top == '^') return practice_kind::push_right;
        return practice_kind::push_higher;
    case action_kind::pop: break;
    }
    if (a.read == '#') return practice_kind::pop_at_end;
    if (a.read == ')') return practice_kind::pop_at_close;
    return a.read_prior == a.top_prior ? practice_kind::pop_equal : practice_kind::pop_lower;
}

practice_kind kind_of(const evaluation_action &a) {
    return a.kind == evaluation_kind::push ? practice_kind::value_push
                                           : practice_kind::value_combine;
}

const char *kind_words(practice_kind k) {
    // In the order of practice_kind.
    static const char *const words[practice_kind_count] = {
        "operands to the tape",
        "pushes of a (",
        "operators pushed onto a (",
        "pushes over a lower priority",
        "a ^ pushed onto a ^",
        "pops when the priorities are equal",
        "pops when the symbol read ranks lower",
        "pops at a )",
        "a ) dropping its (",
        "pops at the end",
        "operands pushed on the value stack",
        "operators combining the top two",
    };
    return words[int(k)];
}

void begin_set(int first) {
    // Emptied in place: the summary is far larger than a small stack.
    static const set_summary empty = {};
    practised = empty;
    clock_now = {};
    clock_now.first_number = first;
    seconds_since(clock_now.since);
}

const exercise_result *end_exercise(const char *set) {
    if (record.outcome.result == line_result::blank) return nullptr;
    static exercise_result e;
    e = {};
    bool same_set = clock_now.last_set && strcmp(clock_now.last_set, set) == 0;
    e.number = same_set ? clock_now.last_number + 1 : clock_now.first_number;
    clock_now.first_number = 1; // a set after it begins at 1
    clock_now.last_set = set, clock_now.last_number = e.number;
    e.set = set;
    // niz holds the line squeezed with its end marker, or one too long as read.
    size_t len = strnlen(niz, sizeof niz);
    if (record.outcome.result != line_result::too_long && len > 0 && niz[len - 1] == '#') len--;
    if (len >= sizeof e.expression) len = sizeof e.expression - 1;
    memcpy(e.expression, niz, len);
    e.expression[len] = 0;
    e.converted = record.outcome.result == line_result::converted;
    kind_count *kinds = practised.kinds;
    auto count = [&](const prediction &g, practice_kind k) {
        e.wrong_guesses += g.wrong_guesses;
        e.answers_shown += g.answer_shown;
        kinds[int(k)].actions++;
        kinds[int(k)].missed += !g.right_first;
    };
    if (e.converted) {
        e.actions = record.actions;
        for (int k = 1; k <= record.actions; k++)
            count(record.conversion[k].guess, kind_of(record.conversion[k].a));
        e.right_first = right_first(record.conversion, record.actions);
    }
    // An evaluation counts once every step of it has been predicted: one
    // left at its first wait was not done.
    if (e.converted && record.steps > 0 && record.evaluation[record.steps].guess.judged) {
        e.evaluation_steps = record.steps;
        for (int k = 1; k <= record.steps; k++)
            count(record.evaluation[k].guess, kind_of(record.evaluation[k].a));
        e.evaluation_right_first = right_first(record.evaluation, record.steps);
    }
    e.seconds = seconds_since(clock_now.since);
    if (practised.exercises < set_list_max) practised.list[practised.exercises] = e;
    practised.exercises++;
    practised.actions += e.actions, practised.right_first += e.right_first;
    practised.answers_shown += e.answers_shown, practised.wrong_guesses += e.wrong_guesses;
    practised.evaluation_steps += e.evaluation_steps;
    practised.evaluation_right_first += e.evaluation_right_first;
    practised.seconds += e.seconds;
    return &e;
}

int kinds_missed_most(practice_kind *out, int max) {
    int n = 0;
    bool taken[practice_kind_count] = {};
    while (n < max) {
        int best = -1;
        for (int k = 0; k < practice_kind_count; k++) {
            const kind_count &c = practised.kinds[k];
            if (taken[k] || c.missed == 0) continue;
            // Most missed first; of those as often missed, the larger share.
            const kind_count *b = best >= 0 ? &practised.kinds[best] : nullptr;
            if (!b || c.missed > b->missed ||
                (c.missed == b->missed && c.missed * b->actions > b->missed * c.actions))
                best = k;
        }
        if (best < 0) break;
        taken[best] = true;
        out[n++] = practice_kind(best);
    }
    return n;
}

void time_words(double seconds, char *out, int n) {
    long tenths = long(seconds * 10 + 0.5);
    long s = tenths / 10;
    if (s < 60)
        snprintf(out, size_t(n), "%ld.%ld seconds", s, tenths % 10);
    else if (s < 3600)
        snprintf(out, size_t(n), "%ld min %02ld s", s / 60, s % 60);
    else
        snprintf(out, size_t(n), "%ld h %02ld min", s / 3600, s / 60 % 60);
}

int set_summary_pages() {
    int listed = practised.exercises < set_list_max ? practised.exercises : set_list_max;
    return listed <= page_rows ? 1 : (listed + page_rows - 1) / page_rows;
}

void show_set_summary(int page) {
    char text[160];
    fenster();
    // Row 3 names the set in place of the prompt; rows 4 and 5 say what the
    // figures are, and which exercises the page lists.
    window(1, 3, cols, 5);
    clrscr();
    set_words(text, sizeof text);
    put_at(1, 1, text);
    put_at(1, 2, "Each exercise: its actions predicted right the first time, of all.");
    int listed = practised.exercises < set_list_max ? practised.exercises : set_list_max;
    int first = page * page_rows, last = first + page_rows < listed ? first + page_rows : listed;
    if (set_summary_pages() > 1) {
        snprintf(text, sizeof text, "Exercises %d to %d of %d", first + 1, last,
                 practised.exercises);
        put_at(1, 3, text);
    }

    window(1, window_top - 1, cols, window_top - 1);
    textbackground(window_background);
    textcolor(window_text);
    clrscr();
    put_at(1, 1, "Exercise");
    put_at(conversion_column, 1, "Conversion");
    put_at(evaluation_column, 1, "Evaluation");
    window(1, window_top, cols, window_top + window_rows - 1);
    clrscr();
    for (int i = first; i < last; i++) exercise_row(practised.list[i], i - first + 1);
    practice_kind missed[kinds_shown];
    int n = kinds_missed_most(missed, kinds_shown);
    int y = window_rows - kinds_shown;
    put_at(1, y,
           n > 0 ? "Missed most:"
                 : "Missed: nothing, every action predicted right the first time.");
    for (int i = 0; i < n; i++) {
        const kind_count &c = practised.kinds[int(missed[i])];
        snprintf(text, sizeof text, "  %s: %d of %d missed", kind_words(missed[i]), c.missed,
                 c.actions);
        put_at(1, y + 1 + i, text);
    }

    window(1, rows - 1, cols, rows);
    textbackground(summary_background);
    textcolor(summary_text);
    clrscr();
    int at = snprintf(text, sizeof text, "   total: %d of %d actions right the first time",
                      practised.right_first, practised.actions);
    if (practised.evaluation_steps > 0)
        snprintf(text + at, sizeof text - size_t(at), ", evaluations %d of %d",
                 practised.evaluation_right_first, practised.evaluation_steps);
    put_at(1, 1, text);
    char time[40];
    time_words(practised.seconds, time, sizeof time);
    snprintf(text, sizeof text, "   time taken: %s", time);
    put_at(1, 2, text);
    gotoxy(72, 2);
    cprintf("Any key");
}
