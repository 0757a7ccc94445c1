#include "app/app.h"
#include "app/evaluation_screen.h"
#include "app/line_flow.h"
#include "app/teach.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "console/model/screen.h"
#include "engine/evaluate.h"

#include <cstdio>
#include <cstring>

namespace {

// The key that shows or hides the explanation; it never goes on.
constexpr int explain_key = '?';

// One line on its way through the main loop. Left takes the trace back one
// key wait: the line is taken again from the screen it was read on, and
// since the conversion is the same every time, its waits up to the one
// before are passed over and that one is shown as it was.
struct line_pass {
    char line[sizeof niz]; // the line as read, before it was squeezed
    line_info info;        // what the read said of it
    screen read_on;        // the screen model just after the line was read
    int wait = 0;          // the key waits of the trace met so far in this pass
    int goal = 0;          // the key wait this pass stops at first; 0: every one
    bool back = false;     // Left was pressed: the pass runs on without waits, then goes back
};
line_pass pass;

// The actions of the line, and in practice how the learner's predictions
// of them went, by the action's number. Going back and predicting an action
// again changes what the panel says of it, not the score.
struct practice_state {
    bool on = false;
    int total = 0;                      // the actions of the line
    bool judged[most_actions + 1];      // predicted or answered at least once
    bool right_first[most_actions + 1]; // predicted right at the first try
    bool tried_wrong = false;           // a wrong prediction at the wait now
    judged_action last = {};            // the action just performed, and how
};
practice_state practice;

// Counts a key wait of the trace; whether it is to be shown: not while the
// pass runs on after Left, nor while it passes over the waits before its
// goal.
bool wait_shown() {
    pass.wait++;
    if (pass.back || pass.wait < pass.goal) return false;
    pass.goal = 0;
    return true;
}

// Left at the key wait just counted: back to the one before it, pausing a
// play; at the first, only the bell. Returns whether it goes back.
bool go_back() {
    if (pass.wait <= 1) {
        bell();
        return false;
    }
    pass.back = true;
    pass.goal = pass.wait - 1;
    key_wait_limit_ms = -1;
    return true;
}

// After each action of the trace: the panel says what it did and why, and
// the key wait shows the screen and the panel until a key goes on or back.
void show_action(const action &a, int number) {
    if (!wait_shown()) return;
    teach_action(a, number, practice.total);
    for (;;) {
        int k = getch();
        if (k == explain_key) {
            teach_toggle_explanation();
        } else if (k != key_left || go_back()) {
            return;
        }
    }
}

// The action a key predicts; false for a key that predicts none. Letters in
// either case.
bool predicted(int k, action_kind *kind) {
    switch (is_byte_key(k) && k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k) {
    case 't': *kind = action_kind::to_tape; return true;
    case 'p': *kind = action_kind::push; return true;
    case 'o': *kind = action_kind::pop; return true;
    case 'd': *kind = action_kind::pair_dropped; return true;
    default: return false;
    }
}

// Records how the prediction of action number went: right, at the first try
// or after a wrong one, or answered.
void judge(int number, bool right) {
    if (!practice.judged[number]) practice.right_first[number] = right && !practice.tried_wrong;
    practice.judged[number] = true;
    practice.last.right = right;
}

// Before each action in practice: the learner predicts it, and only a
// right prediction, or the answer asked for, goes on.
void ask(int number) {
    if (!wait_shown()) return;
    action next = next_action();
    teach_question(next, number, practice.total, number > 1 ? &practice.last : nullptr);
    practice.tried_wrong = false;
    for (;;) {
        int k = getch();
        action_kind guess;
        if (k == explain_key) {
            teach_toggle_explanation();
        } else if (k == key_left) {
            if (go_back()) return;
        } else if (predicted(k, &guess) && guess == next.kind) {
            judge(number, true);
            return;
        } else if (predicted(k, &guess)) {
            practice.tried_wrong = true;
            teach_wrong_guess(guess, next);
        } else if (k == ' ' || k == '\r' || k == '\n' || k < 0) {
            // Space or Enter asks for the answer, and so does a play that
            // goes on by itself.
            judge(number, false);
            return;
        } else {
            bell();
        }
    }
}

// After each action in practice: what it was, for the wait after it. A
// right prediction, or the answer, shows the screen of the trace.
void answered(const action &a, int) { practice.last.a = a; }

// A line passed the check: how many actions its conversion takes, for the
// steps' numbers.
void count_actions(const line_outcome &o) {
    if (o.result == line_result::converted) practice.total = action_count();
}

const line_watch screen_watch = {.checked = count_actions, .after_action = show_action};
const line_watch practice_watch = {
    .checked = count_actions, .before_action = ask, .after_action = answered};

// The key at the summary that starts the evaluation.
constexpr int evaluate_key = 'e';

// The evaluation of a line's postfix, one wait for each of its actions,
// and in practice one more at its end; the actions' predictions by number,
// as practice_state keeps those of the conversion.
struct evaluation_state {
    bool on_every_line = false; // --evaluate: no key starts it
    screen summary;             // the screen of the summary, which it draws on
    int total = 0;              // its actions: the symbols of the tape
    bool judged[sizeof buf + 1];
    bool right_first[sizeof buf + 1];
    bool tried_wrong = false;
};
evaluation_state evaluation;

// Takes the evaluation from its start up to the wait before action
// `number` (1 to total + 1): the actions before it performed, the last of
// them kept in *last.
void evaluate_up_to(int number, evaluation_action *last) {
    reset_evaluation();
    for (int i = 1; i < number; i++) *last = evaluation_step();
}

// Draws the screen of the evaluation's wait now: in the trace window where
// the panel is not beside the screen, else the summary alone, the symbol
// at index mark of the tape marked on it.
void show_evaluation_wait(int number, int mark) {
    if (panel_beside()) {
        mark_tape(evaluation.summary, mark);
        return;
    }
    char heading[48] = "Evaluation";
    if (number <= evaluation.total)
        snprintf(heading, sizeof heading, "Evaluation step %d of %d", number, evaluation.total);
    show_evaluation(evaluation.summary, heading, mark, teach_evaluation_text());
}

// What the end of an evaluation leads to.
enum class after_evaluation { next_line, back };

// Left at the first wait of an evaluation: back to where it started from,
// pausing a play.
after_evaluation leave_back() {
    key_wait_limit_ms = -1;
    return after_evaluation::back;
}

// Where a key at a wait of the evaluation takes it: a redraw, or the key
// that shows or hides the explanation (done here), stays at the wait; Left
// goes one action back; any other key goes on.
enum class evaluation_move { stay, back, on };
evaluation_move evaluation_key(int k) {
    if (k == key_redraw) return evaluation_move::stay;
    if (k == explain_key) {
        teach_toggle_explanation();
        return evaluation_move::stay;
    }
    return k == key_left ? evaluation_move::back : evaluation_move::on;
}

// The evaluation shown: after each action a key wait, at which Left goes
// one action back, and from the first back to where it started; after the
// last, a key goes on to the next line.
after_evaluation show_evaluation_steps() {
    for (int number = 1;;) {
        evaluation_action a = {};
        evaluate_up_to(number + 1, &a);
        teach_evaluation(a, number, evaluation.total);
        show_evaluation_wait(number, a.read_at);
        switch (evaluation_key(getch())) {
        case evaluation_move::stay: break;
        case evaluation_move::back:
            if (number == 1) return leave_back();
            number--;
            key_wait_limit_ms = -1;
            break;
        case evaluation_move::on:
            if (number == evaluation.total) return after_evaluation::next_line;
            number++;
            break;
        }
    }
}

// The action a key predicts in an evaluation; false for one that predicts
// none. Letters in either case.
bool predicted_evaluation(int k, evaluation_kind *kind) {
    switch (is_byte_key(k) && k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k) {
    case 'p': *kind = evaluation_kind::push; return true;
    case 'c': *kind = evaluation_kind::combine; return true;
    default: return false;
    }
}

// The evaluation in practice: before each action the learner predicts it,
// and only a right prediction, or the answer asked for, goes on; after the
// last, the score, and a key goes on to the next line.
after_evaluation practise_evaluation() {
    for (int i = 0; i <= evaluation.total; i++)
        evaluation.judged[i] = evaluation.right_first[i] = false;
    judged_evaluation last = {};
    for (int number = 1;;) {
        last.a = {};
        evaluate_up_to(number, &last.a);
        if (number > evaluation.total) {
            int right = 0;
            for (int i = 1; i <= evaluation.total; i++) right += evaluation.right_first[i];
            teach_evaluation_score(last, right, evaluation.total);
            show_evaluation_wait(number, last.a.read_at);
            switch (evaluation_key(getch())) {
            case evaluation_move::stay: break;
            case evaluation_move::back:
                number--;
                key_wait_limit_ms = -1;
                break;
            case evaluation_move::on: return after_evaluation::next_line;
            }
            continue;
        }
        char read = *p3;
        evaluation_kind next = next_evaluation_kind();
        teach_evaluation_question(read, number, evaluation.total, number > 1 ? &last : nullptr);
        show_evaluation_wait(number, int(p3 - buf));
        evaluation.tried_wrong = false;
        for (;;) {
            int k = getch();
            evaluation_kind guess;
            bool answer = k == ' ' || k == '\r' || k == '\n' || k < 0;
            if (k == explain_key || k == key_redraw) {
                if (k == explain_key) teach_toggle_explanation();
                show_evaluation_wait(number, int(p3 - buf));
                continue;
            }
            if (k == key_left) {
                if (number == 1) return leave_back();
                number--;
                key_wait_limit_ms = -1;
                break;
            }
            bool guessed = predicted_evaluation(k, &guess);
            if (guessed && guess != next) {
                evaluation.tried_wrong = true;
                teach_evaluation_wrong(guess, read);
                show_evaluation_wait(number, int(p3 - buf));
            } else if (guessed || answer) {
                bool right = guessed;
                if (!evaluation.judged[number])
                    evaluation.right_first[number] = right && !evaluation.tried_wrong;
                evaluation.judged[number] = true;
                last.right = right;
                number++;
                break;
            } else {
                bell();
            }
        }
    }
}

// Runs the evaluation of the line just converted, its summary on the
// screen.
after_evaluation evaluate_line() {
    evaluation.summary = scr;
    evaluation.total = int(p2 - buf);
    // Its screens depend on where the panel stands: a resize draws them again.
    key_wait_redraws = true;
    after_evaluation r = practice.on ? practise_evaluation() : show_evaluation_steps();
    key_wait_redraws = false;
    scr = evaluation.summary;
    return r;
}

// Shows the panel's words of the key prompt after a line.
void teach_line_done(const line_outcome &o) {
    if (o.result == line_result::converted && practice.on) {
        int right = 0;
        for (int i = 1; i <= practice.total; i++) right += practice.right_first[i];
        teach_score(practice.last, right, practice.total);
    } else {
        teach_outcome(o);
    }
}

// The key prompt after a line, at column 72 of screen row 25: after a
// conversion the summary window, rows 24 and 25, is the active one. Returns
// whether the loop goes on to the next line; Left after a conversion goes
// back to its last key wait instead. After a conversion the key e, or
// --evaluate without a key, starts the evaluation, which comes back here
// when Left leaves it at its first wait.
bool line_done(const line_outcome &o) {
    bool converted = o.result == line_result::converted;
    teach_line_done(o);
    gotoxy(72, converted ? 2 : 25);
    cprintf("Any key");
    pass.wait++;
    // With --evaluate the evaluation follows at once; in practice the
    // conversion's score comes first, at a wait of its own, as without it.
    while (converted && evaluation.on_every_line) {
        if (practice.on && getch() == key_left) return !go_back();
        if (evaluate_line() == after_evaluation::next_line) return true;
        if (!practice.on) return !go_back();
        teach_line_done(o);
    }
    for (;;) {
        int k = getch();
        if (k == key_left && converted) return !go_back();
        // e in either case, as the predictions are.
        bool e = k == evaluate_key || k == evaluate_key - 'a' + 'A';
        if (!converted || !e) return true;
        if (evaluate_line() == after_evaluation::next_line) return true;
        teach_line_done(o);
    }
}

} // namespace

int ipn(bool practise, bool evaluate) {
    practice.on = practise;
    evaluation.on_every_line = evaluate;
    const line_watch &watch = practise ? practice_watch : screen_watch;
    const int play_ms = key_wait_limit_ms;
    for (;;) {
        // A play that Left paused goes on with the next line.
        key_wait_limit_ms = play_ms;
        fenster();
        teach_prompt();
        ptr = get_line(niz, sizeof niz, &pass.info);
        if (!ptr) return 0;
        memcpy(pass.line, niz, sizeof niz);
        pass.read_on = scr;
        for (int i = 0; i <= most_actions; i++)
            practice.judged[i] = practice.right_first[i] = false;
        for (pass.goal = 0;; scr = pass.read_on) {
            pass.wait = 0, pass.back = false;
            line_outcome o = take_line(pass.line, pass.info, watch);
            if (!pass.back && line_done(o)) break;
        }
    }
}
