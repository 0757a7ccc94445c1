// The teaching panel, filled from the engine at each wait of the screen
// loop: the action just performed and why at every key wait of a trace, the
// question and what became of the prediction in practice, why a line was
// refused, the end of a conversion, each step of an evaluation with its
// value stack, what to do at the prompt.
#pragma once

#include "engine/engine.h"
#include "engine/evaluate.h"

// Whose keys the panel lists: a terminal's, or those of the web page, where
// Ctrl-C copies instead of ending the program.
enum class panel_keys { terminal, page };

// How the panel is shown: kept off the places beside and below the screen
// (--no-panel), and whether the explanation of each step is shown from the
// start (--explain), also where it takes the screen's own rows; by default
// it is shown only where the display has room for it beside or below the
// screen. In practice (--practice) the learner predicts each action, and
// the explanation, which answers, is shown from the start.
struct teach_settings {
    bool screen_only = false;
    bool explain = false;
    bool practice = false;
    bool evaluate = false; // --evaluate: every conversion is evaluated; no key starts it
    bool hints = true;     // the hint at the prompt, which --no-hints leaves out
    bool tree = false;     // --tree: in practice the Polish notation is typed after the evaluation
};

// Fills the parts of the panel that stay (the table of priorities and the
// keys) and has the moments below fill the rest from now on. Until it is
// called they do nothing, and no display shows a panel.
void teach_open(panel_keys keys, const teach_settings &settings = {});

// The moments of the screen loop, each called just before its wait: the
// line read; the key wait after action a, number `number` of the `total` of
// a conversion; the key wait after a line, with what became of it. The keys
// listed are those of the moment.
void teach_prompt();
void teach_action(const action &a, int number, int total);
void teach_outcome(const line_outcome &o);

// An action performed in practice, and whether the learner predicted it or
// asked for the answer.
struct judged_action {
    action a;
    bool right;
};

// The moments of practice: the key wait for the prediction of action next,
// number `number` of `total`, after the action before it (nullptr at the
// first); the same wait after a prediction of guess, which is not next; the
// key prompt after the conversion, with its last action and how many of
// the actions were predicted right the first time.
void teach_question(const action &next, int number, int total, const judged_action *before);
void teach_wrong_guess(action_kind guess, const action &next);
void teach_score(const judged_action &last, int right, int total);

// An action of an evaluation performed in practice, and whether the learner
// predicted it or asked for the answer.
struct judged_evaluation {
    evaluation_action a;
    bool right;
};

// The moments of an evaluation, the value stack as vstack holds it: the key
// wait after action a, number `number` of its `total`, the last one with
// the sentence that ends the evaluation; in practice the wait for the
// prediction of action number `number`, which reads the symbol `read`,
// after the one before (nullptr at the first); the same wait after a wrong
// prediction, guess; the wait after the last action, with how many were
// predicted right the first time.
void teach_evaluation(const evaluation_action &a, int number, int total);
void teach_evaluation_question(char read, int number, int total, const judged_evaluation *before);
void teach_evaluation_wrong(evaluation_kind guess, char read);
void teach_evaluation_score(const judged_evaluation &last, int right, int total);

// What the screen's own rows are to show of the step of an evaluation: its
// sentences (with brief, their short form), where the learner asked for
// them and the display has no room for them beside or below the screen;
// else "".
const char *teach_evaluation_text(bool brief = false);

// The wait at the expression tree of the line evaluated, at root, with its
// infix fully parenthesised, its Polish and inverse Polish notation, and
// note (how the Polish notation typed in practice went; "" for none);
// reached by the key at the summary, where a key goes back to it, or after
// the evaluation's last wait.
void teach_tree(int root, const char *infix, const char *note, bool from_summary);

// The line read of the Polish notation in practice, after an evaluation.
void teach_polish_question();

// The learner pressed the key that shows or hides the explanation, at a key
// wait of a trace: where it is shown it is hidden, and the other way round;
// the panel says so at once.
void teach_toggle_explanation();

// Whether the waits go on by themselves from the next moment on (a play,
// until Left pauses it): the keys listed say so.
void teach_set_playing(bool playing);

// Input has ended: the panel says so, for a display that goes on showing it
// after the program, as the web page does.
void teach_ended();

// The wait at the set's summary (set_summary.h), page `page` of `pages`:
// the set's figures in words, the kinds missed most, the time taken, and
// the keys of the wait.
void teach_set_summary(int page, int pages);
