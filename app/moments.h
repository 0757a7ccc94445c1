// The record of a line's moments. A line that passes the check is converted
// once, and evaluated once when that is asked for; every action leaves a
// moment here with what shows it again exactly: the action, the buffers as
// it left them, and how its prediction went in practice. The screen loop's
// Left, the page's Back, a play, practice and the evaluation's steps are a
// position in the record: going back is the position minus one, and no line
// is taken through the engine again.
//
// Memory: the record is one static object of about 48 KiB, bounded by the
// longest line that passes the check (most_actions moments of the
// conversion, one of the evaluation per symbol of the tape, and two
// screens).
#pragma once

#include "console/model/display.h"
#include "console/model/screen.h"
#include "engine/engine.h"
#include "engine/evaluate.h"

// How the learner's prediction of one action went in practice. Going back
// and predicting it again changes what the panel says of it, never its
// first-try result.
struct prediction {
    bool judged = false;      // predicted right, or answered, at least once
    bool right_first = false; // predicted right at the first try
    bool right_last = false;  // the latest time: predicted right, not answered
    // For the set's summary and the results file: every wrong prediction of
    // it, on each visit (kept at 255), and whether its answer was shown.
    unsigned char wrong_guesses = 0;
    bool answer_shown = false;
};

// One action of the conversion and the buffers as it left them.
struct conversion_moment {
    action a;
    short ptr_at;                  // ptr, as an index in niz
    short tape_len;                // p2 - buf
    short depth;                   // sp - stack
    char stack_kept[deepest_stack]; // stack[0] up to sp
    prediction guess;
};

// One action of the evaluation and the value stack as it left it: each
// entry by the number of the moment that pushed it.
struct evaluation_moment {
    evaluation_action a;
    unsigned char depth; // vdepth
    unsigned char pushed_by[value_stack_max];
    prediction guess;
};

struct line_record {
    line_outcome outcome;
    int actions = 0; // the conversion's moments, numbered from 1
    // By number; [0] is the state before the first action.
    conversion_moment conversion[most_actions + 1];
    screen first; // the screen before the first action: row 6 labelled, the trace window clear
    // The summary window as the conversion left it, rows 24 and 25, with the
    // window, colours and cursor (the rest is not kept): the screen at the
    // end is the last action's with these.
    screen summary;
    int steps = 0;  // the evaluation's moments, numbered from 1; 0 until it is asked for
    evaluation_moment evaluation[sizeof buf + 1];
};

extern line_record record;

// Takes the line, of which the read reported info, through the engine as
// take_line does (row 5's message, and for a line that passes the check its
// conversion with the summary, its trace lines left to the moments, which
// draw them) and records its moments. A line converted leaves the screen
// at its first moment. Returns what became of it.
line_outcome record_line(const char *line, const line_info &info);

// The screen and the buffers at conversion moment k, 0 to record.actions:
// the screen after action k (before the first, for 0) and ptr, sp, the
// stack and p2 as it left them. The moment shown stays as it is; moving on
// by one from it draws one trace line, as the conversion did; any other
// move draws the trace window again from the first moment.
void show_conversion_moment(int k);

// The screen and the buffers at the end of the conversion: the summary.
void show_summary();

// Evaluates the tape of the line recorded, once: later calls keep the
// moments, and the predictions made of them.
void record_evaluation();

// The value stack and p3 at evaluation moment k, 0 to record.steps: after
// action k, or before the first for 0.
void restore_evaluation_moment(int k);

// How many of the predictions of the moments m[1] to m[n] were right at the
// first try: of the conversion's or of the evaluation's.
template <class moment> int right_first(const moment *m, int n) {
    int right = 0;
    for (int i = 1; i <= n; i++) right += m[i].guess.right_first;
    return right;
}
