#include "app/teach.h"

#include "app/set_summary.h"
#include "console/model/display.h"
#include "console/model/panel.h"
#include "engine/explain.h"
#include "engine/explain_evaluate.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

// Whether the explanation of a step is shown: where the display has room
// for it beside or below the screen (at first, unless asked otherwise),
// everywhere, or nowhere.
enum class explanation { where_room, shown, hidden };

// What a wait shows of its step: its sentences, in a few words for one
// row, in a shorter sentence for two ("" for none), and the characters of
// the squeezed line in niz that it is about, marked on row 4 while the
// explanation is seen.
struct step_words {
    const char *text;
    const char *brief = "";
    const char *two_rows = "";
    int mark_at = -1; // -1: nothing marked
    int mark_width = 1;
};

// The step as the panel shows it at the wait now: its title, its words,
// and whether the wait is one of a trace, where the explanation can be
// hidden and can take the summary's rows.
struct step_text {
    const char *title = "";
    char text[panel_text_max] = "";
    char brief[panel_brief_max] = "";
    char two_rows[panel_two_rows_max] = "";
    int mark_at = -1, mark_width = 0;
    bool trace = false;
    bool refusal = false;    // why a line was refused: it may take the summary's rows too
    bool evaluation = false; // a wait of an evaluation: never on the summary's rows, which it keeps
};

// The waits whose keys the panel lists.
enum class moment {
    prompt,
    trace,
    practice,
    line_done,
    refusal, // the key prompt after a line refused: why it was
    summary,
    evaluation,          // after an action of an evaluation, but its last
    evaluation_practice, // before an action of an evaluation, in practice
    evaluation_end,      // after the last action of an evaluation
    tree,                // the expression tree, after an evaluation
    tree_summary,        // the same, reached from the summary
    polish_question,     // the line read of the Polish notation in practice
};

// What the teaching module keeps between its moments.
struct teaching_state {
    bool open = false; // teach_open has filled the panel: the moments fill it too
    panel_keys keys = panel_keys::terminal;
    explanation shown = explanation::where_room;
    step_text step; // what the wait now shows, kept for the key that hides it
    moment now = moment::prompt;
    bool evaluate = false; // every conversion is evaluated without a key
    bool playing = false;  // the waits go on by themselves
    bool hints = true;     // the hint at the prompt
};
teaching_state teaching;

const char *const input_title = "Input";
const char *const step_title = "This step";
const char *const question_title = "Your prediction";
const char *const values_title = "Value stack";
const char *const postfix_title = "Postfix";
// What the prompt's blank bottom row says to a newcomer.
const char *const prompt_hint = "? explains each step   Left goes back   e evaluates   Ctrl-D ends";

// Whether the explanation is to be seen now, on the screen or beside or
// below it.
bool explanation_visible() {
    return teaching.shown == explanation::shown ||
           (teaching.shown == explanation::where_room && panel_room());
}

// The keys of the wait now, their title first. The page has no Ctrl-C,
// which copies there, and takes a row less.
void list_keys() {
    bool page = teaching.keys == panel_keys::page;
    const char *quit = page ? nullptr : "Ctrl-C: quit";
    bool visible = explanation_visible();
    // Left to the room there is, the explanation comes and goes with a
    // resize while the panel's keys stay: they name both ways.
    const char *explain = teaching.shown == explanation::where_room
                              ? "?: show or hide the explanation"
                          : visible ? "?: hide the explanation"
                                    : "?: show the explanation";
    const char *rows[panel_key_rows];
    int n = 0;
    auto add = [&](const char *row) {
        if (row && n < panel_key_rows) rows[n++] = row;
    };
    // A trace or an evaluation: what a key and Left do, playing or not.
    auto stepping = [&](const char *any_key) {
        if (teaching.playing)
            add("Keys: it plays by itself"), add("any key: at once; Left: pause, back");
        else
            add("Keys"), add(any_key);
        add(explain), add(quit);
    };
    // A prediction asked for: the keys that predict, the answer and Left.
    auto predicting = [&](const char *predictions) {
        add("Keys"), add(predictions), add("Space: the answer; Left: back");
        if (page)
            add(explain);
        else
            add(visible ? "?: hide the explanation; Ctrl-C: quit"
                        : "?: show the explanation; Ctrl-C: quit");
    };
    switch (teaching.now) {
    case moment::prompt:
        add("Keys"), add("Enter: convert the line"), add("Ctrl-U: clear it; Ctrl-D: end");
        add(quit);
        break;
    case moment::trace: stepping("any key: the next step; Left: back"); break;
    case moment::practice: predicting("t tape, p push, o pop, d drop"); break;
    case moment::line_done: add("Keys"), add("any key: the next line"), add(quit); break;
    case moment::refusal:
        add("Keys"), add("any key: the next line"), add("?: show or hide why"), add(quit);
        break;
    case moment::summary:
        add("Keys");
        add(teaching.evaluate ? "any key: the next line; r: tree"
                              : "any key: the next line; e: evaluate; r: tree");
        add("Left: back to the last step");
        add(quit);
        break;
    case moment::evaluation: stepping("any key: the next step; Left: back"); break;
    case moment::evaluation_end: stepping("any key: the tree; Left: back"); break;
    case moment::evaluation_practice: predicting("p push, c combine"); break;
    case moment::tree:
    case moment::tree_summary:
        add("Keys"), add(teaching.now == moment::tree ? "any key: the next line; Left: back"
                                                      : "any key: back to the summary");
        add("Up, Down: scroll a tall tree"), add(quit);
        break;
    case moment::polish_question:
        add("Keys"), add("Enter: check the Polish notation"), add("Ctrl-U: clear it"), add(quit);
        break;
    }
    panel_set_keys(rows, n);
    panel_set_offers_evaluation(teaching.now == moment::summary && !teaching.evaluate);
}

// At a wait of a trace, the whole stack and tape where the trace line cuts
// them; at any other, nothing.
void cut_stack_and_tape(bool trace) {
    char st[sizeof stack + 1] = "", tape[sizeof buf + 1] = "";
    if (trace && p2 - buf > 40) {
        int k = 0;
        for (const char *p = stack; p <= sp; p++) st[k++] = *p;
        st[k] = 0;
        k = 0;
        for (const char *p = buf; p < p2; p++) tape[k++] = *p;
        tape[k] = 0;
    }
    panel_set_stack_and_tape(st, tape);
}

// Shows teaching.step as the learner asked: at a wait of a trace the
// explanation hidden, or also on the summary's rows, as why a line was
// refused is, beside the key prompt.
void show_step() {
    const step_text &s = teaching.step;
    panel_set_on_screen(
        (s.trace || s.refusal) && !s.evaluation && teaching.shown == explanation::shown, s.refusal);
    if (s.trace && teaching.shown == explanation::hidden)
        panel_set_step(s.title, "The explanation is hidden: ? shows it.");
    else
        panel_set_step(s.title, s.text, s.brief, s.two_rows);
    // What the step is about, marked on the screen while it is explained;
    // the place of a fault with a caret under it.
    // Left to the room there is, the terminal marks it where the panel
    // stands, as the room may come and go with a resize.
    bool marked = s.mark_at >= 0 && !s.evaluation && teaching.shown != explanation::hidden;
    panel_set_row4_mark(marked ? squeezed_column + s.mark_at : 0, marked ? s.mark_width : 0,
                        s.refusal, teaching.shown == explanation::where_room);
    bool page = teaching.keys == panel_keys::page;
    panel_set_key_prompt(page                                          ? ""
                         : teaching.now == moment::practice            ? "t p o d"
                         : teaching.now == moment::evaluation_practice ? "p c"
                                                                       : "");
    panel_set_hint(teaching.now == moment::prompt && teaching.hints && !page ? prompt_hint : "");
}

// Appends s to the text in the n bytes of out, cut to fit.
void append(char *out, size_t n, const char *s) {
    size_t len = strnlen(out, n - 1), more = strnlen(s, n - 1 - len);
    memcpy(out + len, s, more);
    out[len + more] = 0;
}

// Sets the step of the wait now, a moment of its kind, to the words given
// and shows it with the keys of the moment.
void set_step(moment m, const char *title, const step_words &w) {
    step_text &s = teaching.step;
    bool evaluation =
        m == moment::evaluation || m == moment::evaluation_practice || m == moment::evaluation_end;
    bool trace = m == moment::trace || m == moment::practice || evaluation;
    teaching.now = m;
    s.title = title, s.trace = trace, s.refusal = m == moment::refusal, s.evaluation = evaluation;
    s.mark_at = w.mark_at, s.mark_width = w.mark_width;
    if (!evaluation) panel_set_values("", nullptr, 0);
    panel_set_tree("");
    s.text[0] = s.brief[0] = s.two_rows[0] = 0;
    append(s.text, sizeof s.text, w.text);
    append(s.brief, sizeof s.brief, w.brief);
    append(s.two_rows, sizeof s.two_rows, w.two_rows);
    cut_stack_and_tape(trace && !evaluation);
    show_step();
    list_keys();
}

// Joins two sentences with a blank between them into out (n bytes).
void join(const char *a, const char *b, char *out, size_t n) {
    out[0] = 0;
    append(out, n, a);
    if (*a && *b) append(out, n, " ");
    append(out, n, b);
}

// The panel's parts of an evaluation: the value stack as vstack holds it,
// and the postfix read with the symbol at index mark marked.
void show_value_stack(int mark) {
    static char rows[value_stack_max][evaluation_explain_max];
    const char *entries[value_stack_max];
    for (int i = 0; i < vdepth; i++) {
        explain_entry(vstack[i], rows[i], sizeof rows[i]);
        entries[i] = rows[i];
    }
    panel_set_values(values_title, entries, vdepth);
    char tape[sizeof buf + 1];
    int len = int(p2 - buf);
    memcpy(tape, buf, size_t(len));
    tape[len] = 0;
    panel_set_input(postfix_title, tape, mark, mark >= 0 ? 1 : 0);
}

// Joins the first of the pairs of sentences that fits the n bytes of out
// (a row or two of 80 columns, and their NUL), "" when none does.
void join_first_fitting(std::initializer_list<std::pair<const char *, const char *>> pairs,
                        char *out, size_t n) {
    out[0] = 0;
    for (const auto &[a, b] : pairs) {
        if (strlen(a) + 1 + strlen(b) > n - 1) continue;
        join(a, b, out, n);
        return;
    }
}

// The wait for a prediction, a moment of kind m: how the action before it
// went, when there was one, and the question; in the shorter forms, as
// much of how it went as leaves room for the question.
template <int size>
void ask_step(moment m, const sentence_pair<size> &was, const sentence_pair<size> &question,
              int mark_at) {
    // Off the stack, which a sentence of this size would take much of.
    static char text[panel_text_max];
    char brief[panel_brief_max], two_rows[panel_two_rows_max];
    join(was.text, question.text, text, sizeof text);
    const char *was_two = was.two_rows[0] ? was.two_rows : was.text;
    join_first_fitting(
        {{was_two, question.brief}, {was.brief, question.text}, {was.brief, question.brief}},
        two_rows, sizeof two_rows);
    join_first_fitting({{was.brief, question.brief}, {"", question.brief}}, brief, sizeof brief);
    set_step(m, question_title, {text, brief, two_rows, mark_at});
}

// The same wait after a wrong prediction: why it is wrong.
template <int size> void wrong_step(moment m, const sentence_pair<size> &why, int mark_at) {
    set_step(m, question_title, {why.text, why.brief, why.two_rows, mark_at});
}

// The wait after the last action of a round of practice: how that action
// went, the end, and the score, which also stands in a few words beside the
// summary.
template <int size>
void score_step(moment m, const sentence_pair<size> &was, const char *end,
                const sentence_pair<size> &score) {
    static char text[panel_text_max], done[panel_text_max]; // off the stack
    char brief[panel_brief_max];
    join(was.text, end, done, sizeof done);
    join(done, score.text, text, sizeof text);
    join_first_fitting({{was.brief, score.brief}, {"", score.brief}}, brief, sizeof brief);
    set_step(m, step_title, {text, brief});
    panel_set_summary_note(score.brief);
}

} // namespace

void teach_open(panel_keys keys, const teach_settings &settings) {
    char table[priority_rows][priority_row_max];
    const char *rows[priority_rows];
    int n = priority_table(table);
    for (int i = 0; i < n; i++) rows[i] = table[i];
    static const char *const keys_title[] = {"Keys"};
    panel_set_fixed(rows, n, keys_title, 1);
    teaching.keys = keys;
    panel_set_screen_only(settings.screen_only);
    panel_set_summary_note("");
    teaching.shown =
        settings.explain || settings.practice ? explanation::shown : explanation::where_room;
    teaching.evaluate = settings.evaluate;
    teaching.hints = settings.hints;
    teaching.open = true;
}

// The panel at the prompt, or where input has ended: no expression, and
// the sentence given.
void prompt_step(const char *text) {
    if (!teaching.open) return;
    panel_set_summary_note("");
    panel_set_input(input_title, "", 0, 0);
    set_step(moment::prompt, step_title, {text});
}

void teach_prompt() { prompt_step("Type an expression and press Enter."); }

void teach_action(const action &a, int number, int total) {
    if (!teaching.open) return;
    sentences said;
    explain_step(a, number, total, said);
    panel_set_input(input_title, niz, a.read_at, 1);
    set_step(moment::trace, step_title, {said.text, said.brief, said.two_rows, a.read_at});
}

void teach_question(const action &next, int number, int total, const judged_action *before) {
    if (!teaching.open) return;
    sentences was = {}, question;
    if (before) explain_judged(before->a, before->right, was);
    explain_question(next, number, total, question);
    panel_set_input(input_title, niz, next.read_at, 1);
    ask_step(moment::practice, was, question, next.read_at);
}

void teach_wrong_guess(action_kind guess, const action &next) {
    sentences said;
    if (teaching.open)
        explain_wrong(guess, next, said), wrong_step(moment::practice, said, next.read_at);
}

void teach_score(const judged_action &last, int right, int total) {
    if (!teaching.open) return;
    sentences was, score;
    char end[explain_max];
    explain_judged(last.a, last.right, was);
    explain_end(end, sizeof end);
    explain_score(right, total, score);
    panel_set_input(input_title, niz, int(ptr - niz), 1);
    score_step(moment::summary, was, end, score);
}

void teach_toggle_explanation() {
    if (!teaching.open) return;
    bool visible = explanation_visible();
    teaching.shown = visible ? explanation::hidden : explanation::shown;
    show_step();
    list_keys();
}

void teach_outcome(const line_outcome &o) {
    if (!teaching.open) return;
    char text[explain_max];
    sentences why;
    switch (o.result) {
    case line_result::blank:
        panel_set_input(input_title, "", 0, 0);
        set_step(moment::line_done, step_title,
                 {"The line is blank: there is nothing to convert."});
        break;
    case line_result::too_long:
    case line_result::refused:
        explain_refusal(o, niz, why);
        // A line too long was never squeezed: there is no expression to show.
        if (o.result == line_result::too_long) {
            panel_set_input(input_title, "", 0, 0);
            set_step(moment::refusal, "Why it is refused", {why.text, why.brief});
        } else {
            panel_set_input(input_title, niz, o.fault.at, o.fault.width);
            set_step(moment::refusal, "Why it is refused",
                     {why.text, why.brief, "", o.fault.at, o.fault.width});
        }
        break;
    case line_result::converted:
        // The end marker read meets the one on the stack.
        explain_end(text, sizeof text);
        panel_set_input(input_title, niz, int(ptr - niz), 1);
        set_step(moment::summary, step_title, {text});
        break;
    }
}

void teach_set_playing(bool playing) { teaching.playing = playing; }

void teach_ended() { prompt_step("The input has ended: every line has been read."); }

void teach_evaluation(const evaluation_action &a, int number, int total) {
    if (!teaching.open) return;
    evaluation_sentences said;
    explain_evaluation_step(a, number, total, said);
    static char text[panel_text_max]; // off the stack
    text[0] = 0;
    bool last = number == total;
    if (last) {
        char end[evaluation_explain_max];
        explain_evaluation_end(vstack[vdepth - 1], niz, end, sizeof end);
        join(said.text, end, text, sizeof text);
    } else {
        join(said.text, "", text, sizeof text);
    }
    show_value_stack(a.read_at);
    set_step(last ? moment::evaluation_end : moment::evaluation, step_title, {text, said.brief});
}

void teach_evaluation_question(char read, int number, int total, const judged_evaluation *before) {
    if (!teaching.open) return;
    evaluation_sentences was = {}, question;
    if (before) explain_evaluation_judged(before->a, before->right, was);
    explain_evaluation_question(read, number, total, question);
    show_value_stack(int(p3 - buf));
    panel_set_summary_note("");
    ask_step(moment::evaluation_practice, was, question, -1);
}

void teach_evaluation_wrong(evaluation_kind guess, char read) {
    evaluation_sentences said;
    if (teaching.open)
        explain_evaluation_wrong(guess, read, said),
            wrong_step(moment::evaluation_practice, said, -1);
}

void teach_evaluation_score(const judged_evaluation &last, int right, int total) {
    if (!teaching.open) return;
    evaluation_sentences was, score;
    char end[evaluation_explain_max];
    explain_evaluation_judged(last.a, last.right, was);
    explain_evaluation_end(vstack[vdepth - 1], niz, end, sizeof end);
    explain_evaluation_score(right, total, score);
    show_value_stack(last.a.read_at);
    score_step(moment::evaluation_end, was, end, score);
}

const char *teach_evaluation_text(bool brief) {
    const step_text &s = teaching.step;
    if (!teaching.open || !s.evaluation || teaching.shown != explanation::shown || panel_room())
        return "";
    return brief ? s.brief : s.text;
}

void teach_tree(int root, const char *infix, const char *note, bool from_summary) {
    if (!teaching.open) return;
    char polish[tree_nodes_max + 1], postfix[tree_nodes_max + 1];
    static char text[panel_text_max]; // off the stack
    tree_polish(root, polish, sizeof polish);
    tree_postfix(root, postfix, sizeof postfix);
    snprintf(text, sizeof text,
             "%s%sInfix, fully parenthesised: %s. Polish notation: %s. Inverse Polish notation: "
             "%s. The value stack built the tree, each operator over its two operands: read root "
             "first, then left, then right, it gives the Polish notation.",
             note, *note ? " " : "", infix, polish, postfix);
    char brief[panel_brief_max] = "The tree and the three notations";
    if (strlen(polish) + strlen("Polish notation: ") < sizeof brief)
        snprintf(brief, sizeof brief, "Polish notation: %s", polish);
    set_step(from_summary ? moment::tree_summary : moment::tree, "The expression tree",
             {text, *note ? "" : brief});
    panel_set_tree(polish);
}

void teach_polish_question() {
    if (!teaching.open) return;
    set_step(moment::polish_question, question_title,
             {"Type the expression in Polish notation, each operator before its two operands, "
              "and press Enter: you are told which symbol is the first wrong one.",
              "Type the Polish notation"});
}

void teach_set_summary(int page, int pages) {
    if (!teaching.open) return;
    const set_summary &s = practised;
    static char text[panel_text_max]; // off the stack
    char brief[panel_brief_max], time[40], part[160];
    time_words(s.seconds, time, sizeof time);
    snprintf(text, sizeof text, "%d exercise%s: %d of %d actions predicted right the first time",
             s.exercises, s.exercises == 1 ? "" : "s", s.right_first, s.actions);
    if (s.evaluation_steps > 0)
        snprintf(part, sizeof part, ", and %d of %d steps of the evaluations",
                 s.evaluation_right_first, s.evaluation_steps),
            append(text, sizeof text, part);
    snprintf(part, sizeof part, "; %d wrong predictions, %d answers shown.", s.wrong_guesses,
             s.answers_shown);
    append(text, sizeof text, part);
    practice_kind missed[3];
    int n = kinds_missed_most(missed, 3);
    append(text, sizeof text, n > 0 ? " Missed most:" : " Nothing was missed.");
    for (int i = 0; i < n; i++) {
        const kind_count &c = s.kinds[int(missed[i])];
        snprintf(part, sizeof part, "%s %s: %d of %d missed", i > 0 ? ";" : "",
                 kind_words(missed[i]), c.missed, c.actions);
        append(text, sizeof text, part);
    }
    snprintf(part, sizeof part, "%s Time taken: %s.", n > 0 ? "." : "", time);
    append(text, sizeof text, part);
    snprintf(brief, sizeof brief, "%d of %d right the first time; %s", s.right_first, s.actions,
             time);
    panel_set_summary_note("");
    panel_set_input(input_title, "", 0, 0);
    set_step(moment::line_done, "The set", {text, brief});
    const char *next = page + 1 < pages ? "any key: the next page; Left: back"
                       : page > 0       ? "any key: end; Left: back"
                                        : "any key: end";
    // The page has no Ctrl-C, which copies there.
    const char *keys[] = {"Keys", next, "Ctrl-C: quit"};
    panel_set_keys(keys, teaching.keys == panel_keys::page ? 2 : 3);
}
