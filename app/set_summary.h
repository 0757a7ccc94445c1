// The set's summary in practice: every exercise as it ended, the kinds of
// action the learner missed, the time taken; and the screen that shows it
// when input ends. One place holds the figures, for the screen, the panel,
// the results file and any other front end that shows them.
#pragma once

#include "app/exercises.h"
#include "engine/engine.h"
#include "engine/evaluate.h"

// The kinds of action a learner predicts, as the summary counts them: the
// conversion's by what it reads and meets, then the evaluation's two.
enum class practice_kind : unsigned char {
    to_tape,       // an operand goes to the tape
    open_pushed,   // a ( is pushed
    push_on_open,  // an operator is pushed onto a (
    push_higher,   // an operator outranks the top and is pushed
    push_right,    // a ^ is pushed onto a ^: it groups to the right
    pop_equal,     // equal priorities: the top is popped
    pop_lower,     // the symbol read ranks below the top: the top is popped
    pop_at_close,  // a ) pops the operators above its (
    pair_dropped,  // a ) meets its ( and both are dropped
    pop_at_end,    // the end marker pops what is left
    value_push,    // the evaluation pushes an operand
    value_combine, // the evaluation combines the top two entries
};
constexpr int practice_kind_count = 12;

// The kind of an action of the conversion, and of one of the evaluation.
practice_kind kind_of(const action &a);
practice_kind kind_of(const evaluation_action &a);

// The kind in words a student understands, in the plural where it counts
// ("pops when the priorities are equal").
const char *kind_words(practice_kind k);

// How many actions of a kind there were, and how many of them were not
// predicted right the first time.
struct kind_count {
    int actions = 0;
    int missed = 0;
};

// The longest expression an exercise keeps: a line as niz holds it.
constexpr int exercise_expression_max = 80;

// One exercise as it ended.
struct exercise_result {
    int number = 0;       // in its set, from 1
    const char *set = ""; // where its line came from (see set_summary::set)
    char expression[exercise_expression_max] = ""; // squeezed, no end marker; or as read
    bool converted = false;
    int actions = 0; // 0 for a line refused
    int right_first = 0;
    int answers_shown = 0;    // actions whose answer was shown, of the conversion and evaluation
    int wrong_guesses = 0;    // wrong predictions, of the conversion and evaluation
    int evaluation_steps = 0; // 0 when it was not evaluated
    int evaluation_right_first = 0;
    double seconds = 0; // from the prompt before its line to the key that ended it
};

// The most exercises the summary lists one by one; the totals count all.
constexpr int set_list_max = exercise_count_max;

// The figures of the set so far.
struct set_summary {
    int exercises = 0;
    exercise_result list[set_list_max]; // the first set_list_max exercises
    int actions = 0, right_first = 0, answers_shown = 0, wrong_guesses = 0;
    int evaluation_steps = 0, evaluation_right_first = 0;
    kind_count kinds[practice_kind_count];
    double seconds = 0;
};

extern set_summary practised;

// Starts a new set: nothing practised, the clock started now; its first
// exercise numbered first (a run that begins within a set, as the page's
// runs can, numbers on from the exercises before it).
void begin_set(int first = 1);

// The line the record holds (moments.h) has ended: an exercise of the set
// named `set`, numbered on from the set's last one, or from 1 in a new set.
// A blank line is none. Returns the exercise, or nullptr for a blank line.
const exercise_result *end_exercise(const char *set);

// The kinds missed most, most missed first: at most max of them, each with
// at least one missed. Returns how many.
int kinds_missed_most(practice_kind *out, int max);

// Time as people say it: "42.5 seconds", "3 min 07 s", "1 h 02 min".
void time_words(double seconds, char *out, int n);

// The pages of the summary screen: as many as its list of exercises takes.
int set_summary_pages();

// Draws the summary screen on the screen model, page `page` (from 0) of
// its list: the frame, each exercise with its expression and its figures
// in the trace window, the kinds missed most under them, the total and the
// time taken on the summary's rows, the key prompt at column 72 of row 25.
// Nothing is on row 2, which a terminal of 24 rows leaves out.
void show_set_summary(int page);
