#include "app/app.h"
#include "app/evaluation_screen.h"
#include "app/line_flow.h"
#include "app/moments.h"
#include "app/priority_screen.h"
#include "app/results.h"
#include "app/set_summary.h"
#include "app/teach.h"
#include "app/tree_screen.h"
#include "console/editor/line_editor.h"
#include "console/input/line_input.h"
#include "console/model/conio.h"
#include "console/model/display.h"
#include "console/model/screen.h"
#include "engine/evaluate.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// The key that shows or hides the explanation; it never goes on.
constexpr int explain_key = '?';
// The key that shows the table of priorities until the next key.
constexpr int priorities_key = '=';
// The key at the summary that starts the evaluation.
constexpr int evaluate_key = 'e';
// The key at the summary that shows the expression tree.
constexpr int tree_key = 'r';

// What the loop keeps between the waits of a run: its settings, and
// whether Left has paused the play for the rest of the line.
struct loop_state {
    run_settings settings;
    bool paused = false;
};
loop_state loop;

// Whether the waits go on by themselves now.
bool playing() { return loop.settings.play_ms >= 0 && !loop.paused; }

// Left pauses a play for the rest of the line; the panel's keys say so.
void pause_play() {
    loop.paused = true;
    teach_set_playing(false);
}

// One key wait of a line, as the run plays or not; redraws for a wait that
// draws differently with the panel beside or below the screen.
int wait(bool redraws = false) {
    return wait_key({.limit_ms = playing() ? loop.settings.play_ms : -1, .redraws = redraws});
}

// At the key that shows them, the priorities over the trace window until
// the next key, which only puts the screen back. Returns whether k was it.
bool showed_priorities(int k) {
    if (k != priorities_key) return false;
    static screen before;
    before = scr;
    show_priorities();
    wait();
    scr = before;
    return true;
}

// Where a key at a wait takes the line: one moment back, or on.
enum class move { back, on };

// Letters in either case, as the predictions and e are.
int lower(int k) { return is_byte_key(k) && k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k; }

// The key asks for the answer: Space or Enter, or a play that goes on by
// itself.
bool asks_answer(int k) { return k == ' ' || k == '\r' || k == '\n' || k < 0; }

// After conversion action `number`: the screen and the panel of its moment
// until a key goes on, or Left goes back; at the first action Left only
// rings the bell.
move show_action(int number) {
    show_conversion_moment(number);
    teach_action(record.conversion[number].a, number, record.actions);
    for (;;) {
        int k = wait();
        if (k == explain_key) {
            teach_toggle_explanation();
        } else if (showed_priorities(k)) {
        } else if (k != key_left) {
            return move::on;
        } else if (number > 1) {
            return move::back;
        } else {
            bell();
        }
    }
}

// A key that predicts an action of one kind of round, and which action.
struct prediction_key {
    char key;
    int kind; // an action_kind or an evaluation_kind
};
constexpr prediction_key conversion_keys[] = {{'t', int(action_kind::to_tape)},
                                              {'p', int(action_kind::push)},
                                              {'o', int(action_kind::pop)},
                                              {'d', int(action_kind::pair_dropped)}};
constexpr prediction_key evaluation_keys[] = {{'p', int(evaluation_kind::push)},
                                              {'c', int(evaluation_kind::combine)}};

// One wait for a prediction, of an action of the conversion or of the
// evaluation, the question already shown.
struct question {
    const prediction_key *keys;
    int key_count;
    int number;                           // of the action next, from 1
    int right;                            // its kind
    prediction *guess;                    // where the record keeps how its prediction goes
    bool first;                           // the first action of the line: Left only rings the bell
    bool redraws;                         // the wait is drawn again when the panel moves
    void (*wrong)(int number, int guess); // the panel after a wrong prediction
    void (*redraw)();                     // draws the wait again after ? or a move; or nullptr
};

// The action a key predicts in the round; -1 for one that predicts none.
int predicted(const question &q, int k) {
    for (int i = 0; i < q.key_count; i++)
        if (lower(k) == q.keys[i].key) return q.keys[i].kind;
    return -1;
}

// Keeps how the prediction went: right, at the first try or after a wrong
// one, or answered. Only the first time counts for the score.
void judge(prediction &p, bool right) {
    // A wrong guess at an earlier visit of the wait counts as well: going
    // back and coming again is no new first try.
    if (!p.judged) p.right_first = right && p.wrong_guesses == 0;
    p.judged = true;
    p.right_last = right;
}

// Waits for the learner's prediction: a right one, or the answer asked for,
// goes on; a wrong one performs nothing and says why not; ? shows or hides
// the explanation; any other key rings the bell.
move ask(const question &q) {
    for (;;) {
        int k = wait(q.redraws);
        int guess = predicted(q, k);
        if (k == explain_key || k == key_redraw) {
            if (k == explain_key) teach_toggle_explanation();
            if (q.redraw) q.redraw();
        } else if (showed_priorities(k)) {
            if (q.redraw) q.redraw();
        } else if (k == key_left) {
            if (!q.first) return move::back;
            bell();
        } else if (guess >= 0 && guess != q.right) {
            if (q.guess->wrong_guesses < 255) q.guess->wrong_guesses++;
            q.wrong(q.number, guess);
            if (q.redraw) q.redraw();
        } else if (guess >= 0 || asks_answer(k)) {
            judge(*q.guess, guess >= 0);
            if (guess < 0) q.guess->answer_shown = true;
            return move::on;
        } else {
            bell();
        }
    }
}

// How the action before moment `number` went, for the question after it.
judged_action judged_before(int number) {
    const conversion_moment &m = record.conversion[number - 1];
    return {m.a, m.guess.right_last};
}

void conversion_wrong(int number, int guess) {
    teach_wrong_guess(action_kind(guess), record.conversion[number].a);
}

// Before conversion action `number` in practice: the screen of the moment
// before it, and the learner predicts it.
move ask_action(int number) {
    show_conversion_moment(number - 1);
    conversion_moment &m = record.conversion[number];
    judged_action before = number > 1 ? judged_before(number) : judged_action{};
    teach_question(m.a, number, record.actions, number > 1 ? &before : nullptr);
    return ask({conversion_keys, int(std::size(conversion_keys)), number, int(m.a.kind), &m.guess,
                number == 1, false, conversion_wrong, nullptr});
}

// The evaluation: the screen of its summary it draws on, and the wait shown.
struct evaluation_state {
    screen summary;
    int number = 0; // the wait: before (in practice) or after its action
};
evaluation_state evaluation;

// Draws the screen of the evaluation's wait now: in the trace window where
// the panel is not beside the screen, else the summary alone, the symbol
// at index mark of the tape marked on it.
void show_evaluation_wait(int mark) {
    if (panel_beside()) {
        mark_tape(evaluation.summary, mark);
        return;
    }
    char heading[48] = "Evaluation";
    if (evaluation.number <= record.steps)
        snprintf(heading, sizeof heading, "Evaluation step %d of %d", evaluation.number,
                 record.steps);
    show_evaluation(evaluation.summary, heading, mark, teach_evaluation_text(),
                    teach_evaluation_text(true));
}

// The evaluation's wait before action number, the symbol it reads marked.
void redraw_question() { show_evaluation_wait(int(p3 - buf)); }

void evaluation_wrong(int number, int guess) {
    teach_evaluation_wrong(evaluation_kind(guess), record.evaluation[number].a.read);
}

// The expression tree of the line evaluated on the screen s of its summary,
// with note under it, until a key goes on; Up and Down scroll a drawing
// taller than the window, and Left goes back.
move show_tree_moment(const screen &s, const char *note, bool from_summary) {
    const entry &whole = record.evaluation[record.steps].a.pushed;
    teach_tree(whole.node, whole.text, note, from_summary);
    for (int scroll = 0;;) {
        tree_view v = show_tree(s, whole.node, whole.text, scroll, note);
        int k = wait(true);
        if (k == key_up || k == key_down) {
            int to = scroll + (k == key_up ? -1 : 1);
            if (to < 0 || to > v.scroll_max)
                bell();
            else
                scroll = to;
        } else if (k == explain_key) {
            teach_toggle_explanation();
        } else if (k != key_redraw && !showed_priorities(k)) {
            return k == key_left ? move::back : move::on;
        }
    }
}

// In practice with --tree, the Polish notation read as a line under the
// question, and how it went into note (n bytes); "" where it is not asked.
// A key of the Polish notation's answer. A display that gives the same key
// for ever (the plain one's Space) gets Enter once the line has had a key
// for each of its bytes and more.
int polish_key() {
    static int given = 0;
    if (++given > int(sizeof niz) + 1) {
        given = 0;
        return '\r';
    }
    int k = getch();
    if (k == '\r' || k == '\n' || k == 4) given = 0;
    return k;
}

void ask_polish(char *note, int n) {
    note[0] = 0;
    if (!loop.settings.practice || !loop.settings.tree) return;
    char polish[tree_nodes_max + 1], typed[sizeof niz];
    tree_polish(record.evaluation[record.steps].a.pushed.node, polish, sizeof polish);
    teach_polish_question();
    show_polish_question(evaluation.summary);
    // Typed at the keyboard, never read from the lines of input, which are
    // the exercises to come.
    line_info info;
    if (edit_line(typed, sizeof typed, &info, polish_key, bell))
        judge_polish(typed, polish, note, n);
}

// After the evaluation's last wait: the tree, in practice with --tree once
// the Polish notation is typed. Returns whether a key went on from it;
// false when Left went back.
bool tree_done() {
    char note[polish_note_max];
    ask_polish(note, sizeof note);
    return show_tree_moment(evaluation.summary, note, false) == move::on;
}

// What the end of an evaluation leads to: the next line, or back to where
// it started from (Left at its first wait).
enum class after_evaluation { next_line, back };

// After evaluation action `number` (in practice, number past the last: the
// score), the screen and the panel of its moment until a key goes on or
// Left goes back; a redraw or ? stays.
move show_evaluation_moment(int number) {
    const bool score = number > record.steps;
    const evaluation_moment &m = record.evaluation[score ? record.steps : number];
    for (;;) {
        evaluation.number = number;
        restore_evaluation_moment(score ? record.steps : number);
        if (score)
            teach_evaluation_score({m.a, m.guess.right_last},
                                   right_first(record.evaluation, record.steps), record.steps);
        else
            teach_evaluation(m.a, number, record.steps);
        show_evaluation_wait(m.a.read_at);
        int k = wait(true);
        if (k == explain_key) teach_toggle_explanation();
        if (k == explain_key || k == key_redraw || showed_priorities(k)) continue;
        return k == key_left ? move::back : move::on;
    }
}

// Before evaluation action `number` in practice: the learner predicts it.
move ask_evaluation(int number) {
    evaluation.number = number;
    restore_evaluation_moment(number - 1);
    evaluation_moment &m = record.evaluation[number];
    const evaluation_moment &before = record.evaluation[number - 1];
    judged_evaluation was = {before.a, before.guess.right_last};
    teach_evaluation_question(m.a.read, number, record.steps, number > 1 ? &was : nullptr);
    redraw_question();
    return ask({evaluation_keys, int(std::size(evaluation_keys)), number, int(m.a.kind), &m.guess,
                false, true, evaluation_wrong, redraw_question});
}

// The evaluation of the line just converted, its summary on the screen:
// after each action a key wait (in practice, before each a prediction, and
// the score at the end), at which Left goes one action back, and from the
// first back to where it started; after the last, a key goes on to the
// next line.
after_evaluation evaluate_line() {
    record_evaluation();
    evaluation.summary = scr;
    bool practice = loop.settings.practice;
    int last = practice ? record.steps + 1 : record.steps;
    after_evaluation end = after_evaluation::next_line;
    for (int number = 1;;) {
        move m = practice && number <= record.steps ? ask_evaluation(number)
                                                    : show_evaluation_moment(number);
        if (m == move::on && number == last && tree_done()) break;
        if (m == move::on && number == last) {
            pause_play();
            continue;
        }
        if (m == move::on) {
            number++;
            continue;
        }
        pause_play();
        if (number == 1) {
            end = after_evaluation::back;
            break;
        }
        number--;
    }
    scr = evaluation.summary;
    return end;
}

// Shows the panel's words of the key prompt after a line.
void teach_line_done(const line_outcome &o) {
    if (o.result == line_result::converted && loop.settings.practice) {
        const conversion_moment &last = record.conversion[record.actions];
        teach_score({last.a, last.guess.right_last}, right_first(record.conversion, record.actions),
                    record.actions);
    } else {
        teach_outcome(o);
    }
}

// At the key that shows it, the expression tree of the line at its summary
// until a key goes back to it. Returns whether k was it.
bool showed_tree(int k) {
    if (lower(k) != tree_key) return false;
    record_evaluation();
    evaluation.summary = scr;
    show_tree_moment(evaluation.summary, "", true);
    scr = evaluation.summary;
    teach_line_done(record.outcome);
    return true;
}

// The summary of a conversion and its key prompt at column 72 of screen
// row 25, the summary window's row 2. Returns whether the line is done;
// Left goes back to its last action instead. The key e, or --evaluate
// without a key (in practice after the score's own wait), starts the
// evaluation, which comes back here when Left leaves it at its first wait.
bool summary_done() {
    show_summary();
    teach_line_done(record.outcome);
    gotoxy(72, 2);
    cprintf("Any key");
    bool practice = loop.settings.practice;
    for (;;) {
        bool evaluate = loop.settings.evaluate && !practice;
        if (!evaluate) {
            int k = wait();
            if (showed_priorities(k) || showed_tree(k)) continue;
            if (k == key_left) return false;
            evaluate = loop.settings.evaluate || lower(k) == evaluate_key;
            if (!evaluate) return true;
        }
        if (evaluate_line() == after_evaluation::next_line) return true;
        if (!practice && loop.settings.evaluate) return false;
        teach_line_done(record.outcome);
    }
}

// A converted line from its first wait to the key after its summary (and
// evaluation): each position a wait of the record, Left the one before.
void walk_line() {
    const int n = record.actions;
    for (int number = 1;;) {
        if (number > n) {
            if (summary_done()) return;
            number = n;
            pause_play();
            continue;
        }
        move m = loop.settings.practice ? ask_action(number) : show_action(number);
        if (m == move::on) {
            number++;
        } else {
            number--;
            pause_play();
        }
    }
}

// The key prompt after a line that was not converted, at column 72 of
// screen row 25: any key goes on but ?, which shows or hides why a line
// was refused, and the key of the priorities.
void line_done(const line_outcome &o) {
    teach_line_done(o);
    gotoxy(72, 25);
    cprintf("Any key");
    for (;;) {
        int k = wait();
        if (k == explain_key) teach_toggle_explanation();
        if (k != explain_key && !showed_priorities(k)) return;
    }
}

// The set the line just read belongs to: the one the run names, or the
// file it came from.
const char *set_of_line() {
    if (loop.settings.set) return loop.settings.set;
    const char *name = line_file_name();
    return !name || strcmp(name, "-") == 0 ? "standard input" : name;
}

// A line of practice has ended: it counts in the set's summary, and its row
// goes to the results file.
void end_practice_line() {
    if (const exercise_result *e = end_exercise(set_of_line())) append_result_row(*e);
}

// Input has ended after a set of practice: its summary a page a wait, Left
// one page back, before the program ends.
void set_summary_wait() {
    int pages = set_summary_pages();
    for (int page = 0; page < pages;) {
        show_set_summary(page);
        teach_set_summary(page, pages);
        int k = wait();
        if (k != key_left)
            page++;
        else if (page > 0)
            page--;
        else
            bell();
    }
}

} // namespace

int ipn(const run_settings &settings) {
    loop.settings = settings;
    begin_set(settings.first_exercise);
    for (;;) {
        // A play that Left paused goes on with the next line.
        loop.paused = false;
        teach_set_playing(playing());
        fenster();
        teach_prompt();
        line_info info;
        ptr = get_line(niz, sizeof niz, &info);
        if (!ptr) {
            if (settings.summary_at_end && practised.exercises > 0) set_summary_wait();
            return 0;
        }
        line_outcome o = record_line(niz, info);
        if (o.result == line_result::converted)
            walk_line();
        else
            line_done(o);
        if (settings.practice) end_practice_line();
    }
}
